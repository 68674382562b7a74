/*
 * Carries the search button's handlers: it refuses blank or placeholder text, upper-cases the box
 * text and steps through the tree with findNodeText. The caption and the last hit are kept between
 * clicks as the state of the walk.
 */
#include "browse/model/TreeSearch.h"

#include "browse/model/SchemaTree.h"
#include "browse/model/TreeTextFinder.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"

#include <optional>

namespace qm::browse {

std::string TreeSearch::Text1_GotFocus(const std::string& text) {
    // The trimmed, upper-cased text is compared, so " type here " also clears the box; any other
    // text is kept as typed.
    return toUpperAscii(trimBlanks(text)) == kPlaceholder ? std::string() : text;
}

bool TreeSearch::BrisleButton1_Click(const std::string& boxText, SchemaTree& tree, SchemaTreeNodes& shown,
                                     UiPort& ui) {
    const std::string trimmed = trimBlanks(boxText);
    if (trimmed == kPlaceholder || trimmed.empty()) {
        ui.inform("Please type the record to locate");
        return false;
    }
    // Blanks around the text take part in the match.
    SearchTreeNodes(tree, shown, toUpperAscii(boxText), ui);
    return true;
}

void TreeSearch::SearchTreeNodes(SchemaTree& tree, SchemaTreeNodes& shown, const std::string& text, UiPort& ui) {
    // If the caption is neither mode, after stays empty and the step goes straight to the end
    // message.
    std::optional<std::int32_t> after;
    if (caption_ == kSearch) after = SchemaTree::kNone;
    // A hit of an earlier load is no node now: the walk starts again.
    if (caption_ == kNext) after = lastFound_ < tree.size() ? lastFound_ : SchemaTree::kNone;
    if (after) {
        const std::int32_t hit = findNodeText(tree, *after, text);
        if (hit != SchemaTree::kNone) {
            shown.selectNode(hit);
            shown.markNodeRed(hit);
            shown.makeNodeVisible(hit);
            caption_ = kNext;
            lastFound_ = hit;
            return;
        }
    }
    ui.show(MessageBox{"End of search for record: " + text, "Search Results", Buttons::Ok, Icon::Information});
    // After the end message, the next click starts over from the top of the tree.
    caption_ = kSearch;
    lastFound_ = SchemaTree::kNone;
}

}  // namespace qm::browse
