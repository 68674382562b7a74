/*
 * Implements DrawingState's lookups. Names are stored trimmed in a case-insensitive multiset, and
 * record names resolve to page shapes through their stored IDs.
 */
#include "diagram/DrawingState.h"

#include "core/TextUtil.h"
#include "draw/model/DrawError.h"
#include "draw/model/Page.h"

namespace qm::draw {

bool DrawnNames::contains(std::string_view name) const { return names_.contains(trimBlanksView(name)); }

void DrawnNames::record(std::string_view name) { names_.insert(trimBlanks(name)); }

void DrawingState::reset() {
    drawn.clear();
    annotated.clear();
    walked.clear();
    shapeIds.clear();
}

Shape* DrawingState::shapeOf(Page& page, const std::string& recordName) const {
    const auto it = shapeIds.find(recordName);
    if (it == shapeIds.end()) return nullptr;
    try {
        // A DrawError from itemFromID, for an ID the page does not resolve, is treated as the
        // record not being drawn.
        return &page.itemFromID(it->second);
    } catch (const DrawError&) {
        return nullptr;
    }
}

}  // namespace qm::draw
