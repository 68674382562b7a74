/*
 * Carries out decideHover for one tree view. An event filter on the viewport passes moves and
 * presses on in tree-control pixels. Tview_MouseMove finds the node under the pointer and asks
 * decideHover what to do, given the last node handled. It then hides, fills and places the pop-ups
 * and shows the drawing. last_ and pressedNode_ carry state between events, and forget clears
 * both.
 */
#include "browse/widgets/TreeHover.h"

#include "browse/model/NodePopupTexts.h"
#include "browse/model/SavedDrawing.h"
#include "browse/model/TreeNodeKey.h"
#include "browse/widgets/NodeHit.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "core/AppState.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "look/chrome/SkinnedWindow.h"
#include "look/skin/Twips.h"

#include <QMouseEvent>
#include <QTreeView>

namespace qm::browse {

namespace {

// The hover's failures go to the error log only: a box would take the
// focus from whatever the user is typing into.
class NoBoxes : public UiPort {
public:
    // Every box is answered Ok and every input is cancelled, so writing the error log never waits
    // on the user.
    Answer show(const MessageBox&) override { return Answer::Ok; }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace

TreeHover::TreeHover(QTreeView& tree, const SchemaTreeModel& model, HoverVariant variant, TreeHoverServices services)
    : QObject(&tree),
      tree_(tree),
      viewport_(tree.viewport()),
      model_(model),
      variant_(variant),
      services_(std::move(services)) {
    // Tracking on both the view and its viewport, so moves arrive with no button held.
    tree_.setMouseTracking(true);
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

bool TreeHover::eventFilter(QObject* watched, QEvent* event) {
    if (!viewport_ || watched != viewport_) return false;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Event positions are viewport pixels, while the handlers take tree-control pixels; nodeAt
        // maps them back before hit testing.
        const QPoint at = tree_.viewport()->mapTo(&tree_, mouse->position().toPoint());
        if (event->type() == QEvent::MouseMove)
            Tview_MouseMove(mouse->buttons(), at);
        else
            Tview_MouseDown(at);
    }
    // Never consumes the event, so the view's own selection and scrolling still run.
    return false;
}

QModelIndex TreeHover::nodeAt(QPoint at) const { return nodeHitAt(tree_, tree_.viewport()->mapFrom(&tree_, at)); }

void TreeHover::Tview_MouseDown(QPoint at) { pressedNode_ = nodeAt(at); }

void TreeHover::forget() {
    last_ = {};
    pressedNode_ = QPersistentModelIndex();
}

bool TreeHover::outsideTree() const {
    // Compared in twips: the stored hover point against the tree's size converted from pixels.
    return hoverX_ < 0 || hoverY_ < 0 || hoverX_ > look::pixelsToTwips(tree_.width()) ||
           hoverY_ > look::pixelsToTwips(tree_.height());
}

void TreeHover::Tview_MouseMove(Qt::MouseButtons buttons, QPoint at) {
    const QModelIndex index = nodeAt(at);
    std::optional<HoveredNode> node;
    if (index.isValid()) {
        // In the isolation variant every node takes the isolated schema; elsewhere the schema
        // comes from the node's key.
        const TreeNode& n = model_.tree()[model_.nodeOf(index)];
        node = HoveredNode{n.kind,
                           variant_ == HoverVariant::Isolation ? services_.isolatedSchema()
                                                               : schemaOfTreeNodeKey(n.key),
                           n.text};
    }
    const HoverStep step = decideHover(variant_, node, last_);
    // Stored before any early return, so the next move is compared with this one even when nothing
    // is shown.
    last_ = step.last;
    if (step.hideRecordPopup) services_.popups.frmToolTip().Hide();
    if (step.hideSchemaPopup) services_.popups.frmToolTip2().Hide();
    if (step.setCurrentSchema && services_.state) services_.state->CurrentSchemaName = node->schema;
    // With nothing to show or preview, the stored hover point keeps its earlier value.
    if (step.show == HoverStep::Popup::None && !step.preview) return;

    hoverX_ = look::pixelsToTwips(at.x());
    hoverY_ = look::pixelsToTwips(at.y());
    // Record look-ups and the drawing use the trimmed schema and the trimmed, upper-cased text.
    // The schema pop-up takes the schema untrimmed.
    const std::string schema = trimBlanks(node->schema);
    const std::string stem = toUpperAscii(trimBlanks(node->text));
    if (step.show == HoverStep::Popup::Schema) {
        showPopup(services_.popups.frmToolTip2(), step,
                  [&] { return schemaPopupTexts(services_.schemaConnection, node->schema); });
    } else if (step.show == HoverStep::Popup::Record) {
        showPopup(services_.popups.frmToolTip(), step,
                  [&] { return recordPopupTexts(services_.schemaConnection, schema, stem); });
    }
    if (step.preview) preview(schema, stem, step.previewEveryTime);

    // Moving onto a record node with the left button held selects the node pressed, not the one
    // under the pointer.
    if (step.show == HoverStep::Popup::Record && pressedNode_.isValid() && buttons == Qt::LeftButton)
        tree_.setCurrentIndex(pressedNode_);
}

template <typename Lookup>
void TreeHover::showPopup(PopupWindow& popup, const HoverStep& step, Lookup lookup) {
    std::optional<PopupTexts> texts;
    try {
        texts = lookup();
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        NoBoxes quiet;
        services_.log.WriteToErrorLog(services_.module, "Tview_MouseMove", error.description, error.number, false, "",
                                      0, quiet);
    }
    // No texts (no row, or the look-up threw) or a point outside the tree hide the pop-up, so no
    // earlier texts stay shown.
    if (!texts || outsideTree()) {
        popup.Hide();
        return;
    }
    popup.setLabelTexts(*texts);
    // Placed in twips from the window's corner plus the hover point and the step's offset. For
    // example, a window at 1500,900, a hover at 300,450 and an offset of 200,0 give 2000,1350.
    popup.moveTwips(services_.window.Left() + hoverX_ + step.offsetX, services_.window.Top() + hoverY_ + step.offsetY);
    popup.Show(tree_);
}

void TreeHover::preview(const std::string& schema, const std::string& stem, bool everyTime) {
    // A window without a drawing pane leaves showDrawing empty, and no drawing is looked up.
    if (!services_.showDrawing) return;
    try {
        const std::string found = findSavedDrawing(services_.settings.getvisiolocation(), schema, stem);
        // Shows the file when asked every time, when none was found (which clears the pane) or
        // when it differs from the one shown. The same file is not loaded twice.
        if (everyTime || found.empty() || found != services_.shownDrawing()) services_.showDrawing(found);
    } catch (...) {
        // Any failure clears the pane.
        services_.showDrawing("");
    }
}

}  // namespace qm::browse
