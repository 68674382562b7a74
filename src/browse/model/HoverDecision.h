#pragma once
// What a tree's hover does when the pointer moves: one decision for the
// schema tree window, the enlarged tree window and the isolation window,
// from the node under the pointer and the node handled last. The windows
// carry it out (look-ups, pop-ups, drawing preview).

#include "browse/model/SchemaTree.h"

#include <optional>
#include <string>

namespace qm::browse {

enum class HoverVariant { SchemaTree, EnlargedTree, Isolation };

struct HoveredNode {
    TreeNodeKind kind = TreeNodeKind::MemberRecord;
    // The tree windows take it from the node's key, the isolation window
    // from the isolated schema.
    std::string schema;
    std::string text;
};

// The node the hover handled last; an empty text for none.
struct LastHovered {
    std::string schema;
    std::string text;
    bool operator==(const LastHovered&) const = default;
};

struct HoverStep {
    enum class Popup { None, Record, Schema };

    bool hideRecordPopup = false;
    bool hideSchemaPopup = false;
    // Filled from the node's row and shown; hidden when there is no row.
    Popup show = Popup::None;
    // Where the pop-up goes, in twips from the pointer (window-relative).
    int offsetX = 0;
    int offsetY = 0;
    // Look for the node's saved drawing and show it ("" when none).
    bool preview = false;
    // Show it again even when it is the drawing already shown.
    bool previewEveryTime = false;
    // CurrentSchemaName becomes the node's schema.
    bool setCurrentSchema = false;
    // The hover's last node afterwards.
    LastHovered last;
};

// node: the node under the pointer, none when the pointer is on no node.
HoverStep decideHover(HoverVariant variant, const std::optional<HoveredNode>& node, const LastHovered& last);

}  // namespace qm::browse
