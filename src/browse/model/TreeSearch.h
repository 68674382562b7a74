#pragma once
// The search of a schema tree by part of a node's text: each click finds the
// next node, in the tree's order (each node followed by its children), whose
// text holds the search text; the hit is selected, marked red and brought
// into view. The mode is the caption of the search button: "SEARCH" starts
// from the top, "NEXT" goes on after the last hit.

#include <cstdint>
#include <string>

namespace qm {
class UiPort;
}

namespace qm::browse {

class SchemaTree;
class SchemaTreeNodes;

class TreeSearch {
public:
    static constexpr const char* kSearch = "SEARCH";
    static constexpr const char* kNext = "NEXT";
    static constexpr const char* kPlaceholder = "TYPE HERE";

    const std::string& caption() const { return caption_; }
    // The node the last hit marked; SchemaTree::kNone after an end.
    std::int32_t lastFoundNode() const { return lastFound_; }

    // The search text changed: the next click starts from the top.
    void Text1_Change() { caption_ = kSearch; }
    // The box's text on getting the focus: the placeholder gives way.
    static std::string Text1_GotFocus(const std::string& text);

    // The search button's click with the box's text as it stands. False when
    // the text was refused (placeholder or blank) and nothing was searched.
    // The hit is made in tree and shown through shown (the tree itself, or a
    // view of it).
    bool BrisleButton1_Click(const std::string& boxText, SchemaTree& tree, SchemaTreeNodes& shown, UiPort& ui);

    // One search step for text (matched exactly, case and blanks included).
    void SearchTreeNodes(SchemaTree& tree, SchemaTreeNodes& shown, const std::string& text, UiPort& ui);

private:
    std::string caption_ = kSearch;
    std::int32_t lastFound_ = -1;
};

}  // namespace qm::browse
