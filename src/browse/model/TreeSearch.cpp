#include "browse/model/TreeSearch.h"

#include "browse/model/SchemaTreeNodes.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"

namespace qm::browse {

std::string TreeSearch::Text1_GotFocus(const std::string& text) {
    return toUpperAscii(trimBlanks(text)) == kPlaceholder ? std::string() : text;
}

bool TreeSearch::BrisleButton1_Click(const std::string& boxText, SchemaTreeNodes& tree, UiPort& ui) {
    const std::string trimmed = trimBlanks(boxText);
    if (trimmed == kPlaceholder || trimmed.empty()) {
        ui.inform("Please type the record to locate");
        return false;
    }
    // Blanks around the text take part in the match.
    SearchTreeNodes(tree, toUpperAscii(boxText), ui);
    return true;
}

void TreeSearch::SearchTreeNodes(SchemaTreeNodes& tree, const std::string& text, UiPort& ui) {
    std::int32_t from = -1;
    if (caption_ == kSearch) from = 0;
    if (caption_ == kNext) from = lastFoundIndex_;  // positions count from 1
    if (from >= 0) {
        for (std::int32_t i = from; i < tree.nodeCount(); ++i) {
            if (tree.nodeText(i).find(text) == std::string::npos) continue;
            tree.selectNode(i);
            tree.markNodeRed(i);
            tree.makeNodeVisible(i);
            caption_ = kNext;
            lastFoundIndex_ = i + 1;
            return;
        }
    }
    ui.show(MessageBox{"End of search for record: " + text, "Search Results", Buttons::Ok, Icon::Information});
    caption_ = kSearch;
    lastFoundIndex_ = 0;
}

}  // namespace qm::browse
