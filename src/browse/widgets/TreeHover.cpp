#include "browse/widgets/TreeHover.h"

#include "browse/model/NodePopupTexts.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/model/SavedDrawing.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/model/TreeNodeKey.h"
#include "core/AppState.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "look/chrome/SkinnedWindow.h"
#include "look/skin/Twips.h"

#include <QMouseEvent>
#include <QTreeView>

namespace qm::browse {

namespace {

std::string textOf(const QModelIndex& node) { return node.data(Qt::DisplayRole).toString().toStdString(); }
std::string keyOf(const QModelIndex& node) { return node.data(SchemaTreeModel::KeyRole).toString().toStdString(); }

// Fills the pop-up; a failed lookup leaves the texts it had.
template <typename Lookup>
bool fill(PopupWindow& popup, Lookup lookup) {
    try {
        const std::optional<PopupTexts> texts = lookup();
        if (!texts) return false;
        popup.setLabelTexts(*texts);
    } catch (...) {
    }
    return true;
}

}  // namespace

TreeHover::TreeHover(QTreeView& tree, const SchemaTreeModel& model, TreeHoverServices services,
                     TreeHoverOptions options)
    : QObject(&tree), tree_(tree), viewport_(tree.viewport()), model_(model), services_(std::move(services)), options_(options) {
    tree_.setMouseTracking(true);
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

bool TreeHover::eventFilter(QObject* watched, QEvent* event) {
    if (!viewport_ || watched != viewport_) return false;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = tree_.viewport()->mapTo(&tree_, mouse->position().toPoint());
        if (event->type() == QEvent::MouseMove)
            Tview_MouseMove(mouse->buttons(), at);
        else
            Tview_MouseDown(at);
    }
    return false;
}

QModelIndex TreeHover::nodeAt(QPoint at) const { return tree_.indexAt(tree_.viewport()->mapFrom(&tree_, at)); }

void TreeHover::Tview_MouseDown(QPoint at) { pressedNode_ = nodeAt(at); }

bool TreeHover::outsideTree() const {
    return hoverX_ < 0 || hoverY_ < 0 || hoverX_ > look::pixelsToTwips(tree_.width()) ||
           hoverY_ > look::pixelsToTwips(tree_.height());
}

void TreeHover::Tview_MouseMove(Qt::MouseButtons buttons, QPoint at) {
    const QModelIndex node = nodeAt(at);
    if (!node.isValid()) {
        lastHoverText_.clear();
        services_.popups.frmToolTip().Hide();
        return;
    }
    const std::string text = textOf(node);
    if (trimBlanks(text).empty()) {
        services_.popups.frmToolTip().Hide();
        return;
    }
    if (text == lastHoverText_) return;
    lastHoverText_ = text;
    services_.state.CurrentSchemaName = schemaOfTreeNodeKey(keyOf(node));
    hoverX_ = look::pixelsToTwips(at.x());
    hoverY_ = look::pixelsToTwips(at.y());

    if (lastHoverText_ == services_.state.CurrentSchemaName)
        hoverSchema(node);
    else
        hoverRecord(node, buttons);
}

void TreeHover::hoverSchema(const QModelIndex& node) {
    services_.popups.frmToolTip().Hide();
    if (!options_.schemaNodes) return;
    PopupWindow& popup = services_.popups.frmToolTip2();
    if (outsideTree()) popup.Hide();
    const std::string schema = services_.state.CurrentSchemaName;
    if (fill(popup, [&] { return schemaPopupTexts(services_.schemaConnection, schema); })) {
        popup.moveTwips(services_.window.Left() + hoverX_ + 1000, services_.window.Top() + hoverY_ + 1000);
        popup.Show();
    }
    if (options_.preview) preview(schema, toUpperAscii(trimBlanks(textOf(node))));
}

void TreeHover::hoverRecord(const QModelIndex& node, Qt::MouseButtons buttons) {
    if (options_.recordHidesSchemaPopup) services_.popups.frmToolTip2().Hide();
    PopupWindow& popup = services_.popups.frmToolTip();
    if (outsideTree()) popup.Hide();
    const std::string schema = trimBlanks(services_.state.CurrentSchemaName);
    const std::string name = toUpperAscii(trimBlanks(textOf(node)));
    if (fill(popup, [&] { return recordPopupTexts(services_.schemaConnection, schema, name); })) {
        popup.moveTwips(services_.window.Left() + hoverX_ + options_.recordPopupOffsetX,
                        services_.window.Top() + hoverY_ + 1000);
        popup.Show();
    }
    if (options_.preview) preview(schema, lastHoverText_);

    if (pressedNode_.isValid() && buttons == Qt::LeftButton) tree_.setCurrentIndex(pressedNode_);
}

void TreeHover::preview(const std::string& schema, const std::string& stem) {
    try {
        const std::string found = findSavedDrawing(services_.settings.getvisiolocation(), schema, stem);
        if (found.empty() || found != services_.shownDrawing()) services_.showDrawing(found);
    } catch (...) {
        services_.showDrawing("");
    }
}

}  // namespace qm::browse
