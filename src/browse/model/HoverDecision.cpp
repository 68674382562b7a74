/*
 * Turns a pointer move over a tree into a HoverStep for one of three windows. The step says which
 * pop-ups to hide or show, where to place them, whether to preview the drawing and which node
 * counts as handled last. A non-blank node equal to the last one handled yields a step that does
 * nothing, so a window acts only when the pointer reaches a different node.
 */
#include "browse/model/HoverDecision.h"

#include "core/TextUtil.h"

namespace qm::browse {

HoverStep decideHover(HoverVariant variant, const std::optional<HoveredNode>& node, const LastHovered& last) {
    HoverStep step;
    step.last = last;
    if (!node) {
        step.hideRecordPopup = true;
        step.last = {};
        return step;
    }
    if (trimBlanks(node->text).empty()) {
        step.hideRecordPopup = true;
        // Only the isolation window forgets the last node here, so that
        // moving back onto it shows its pop-up again.
        if (variant == HoverVariant::Isolation) step.last = {};
        return step;
    }
    const LastHovered now{node->schema, node->text};
    // Same schema and text as last time: no hiding, showing or preview, and last stays as it was.
    if (now == last) return step;
    step.last = now;
    step.setCurrentSchema = variant != HoverVariant::Isolation;
    step.previewEveryTime = variant == HoverVariant::Isolation;

    // Schema nodes hide the record pop-up; the enlarged tree does nothing more for them.
    if (node->kind == TreeNodeKind::Schema) {
        step.hideRecordPopup = true;
        if (variant == HoverVariant::EnlargedTree) return step;
        step.show = HoverStep::Popup::Schema;
        step.offsetX = variant == HoverVariant::Isolation ? 5000 : 1000;
        step.offsetY = variant == HoverVariant::Isolation ? 100 : 1000;
        step.preview = true;
        return step;
    }
    // Every other node kind shows the record pop-up, with placement and preview chosen per window.
    step.show = HoverStep::Popup::Record;
    switch (variant) {
    case HoverVariant::SchemaTree:
        step.hideSchemaPopup = true;
        step.offsetX = 1000;
        step.offsetY = 1000;
        step.preview = true;
        break;
    case HoverVariant::EnlargedTree:
        step.offsetX = 3000;
        step.offsetY = 1000;
        break;
    case HoverVariant::Isolation:
        step.hideSchemaPopup = true;
        step.offsetX = 5000;
        step.offsetY = 100;
        step.preview = true;
        break;
    }
    return step;
}

}  // namespace qm::browse
