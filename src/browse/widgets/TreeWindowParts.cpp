/*
 * Helpers that the schema tree windows use to build and drive a tree: they place controls in
 * twips, wire a cTreeView wrapper to its QTreeView, close the pop-ups, page the tree, put a loaded
 * tree into a model and view, and expand everything. No state is shared between the functions;
 * each works only on the widgets passed to it.
 */
#include "browse/widgets/TreeWindowParts.h"

#include "browse/model/TreeExpansion.h"
#include "browse/widgets/ExtendedTreeView.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeView.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "look/skin/Twips.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTreeView>

namespace qm::browse {

// A null tree does nothing; otherwise the index goes unchanged to ScrollView, and the control gets
// the focus back from the button.
void scrollTreePage(cTreeView* tree, int index) {
    if (!tree) return;
    tree->ScrollView(index);
    tree->Ctrl()->setFocus();
}

QLineEdit* addSearchText(QWidget& window, int left, int top, int width, int height) {
    auto* text1 = new QLineEdit("TYPE HERE", &window);
    text1->setObjectName("Text1");
    text1->setToolTip("Enter Record to Search");
    text1->setGeometry(twipsRect(left, top, width, height));
    return text1;
}

void setUpSchemaTree(cTreeView& wrapper, QTreeView& tree, int indentTwips) {
    wrapper.HookCtrl(&tree);
    // Drawing is switched off until every setting below is made, then switched back on at the end.
    wrapper.Redraw(false);
    tree.setRootIsDecorated(true);
    tree.setItemsExpandable(true);
    tree.setIndentation(look::twipsToPixels(indentTwips));
    tree.setIconSize(QSize(16, 16));
    tree.setAllColumnsShowFocus(false);
    tree.setMouseTracking(true);  // hot tracking
    wrapper.setContextMenuMode(1);
    wrapper.setDragEnabled(true);
    wrapper.Redraw(true);
}

void unloadPopups(PopupWindows& popups) {
    popups.frmToolTip().Hide();
    popups.unloadToolTip();
    popups.frmToolTip2().Hide();
    popups.unloadToolTip2();
}

void showLoadedTree(SchemaTreeModel& model, SchemaTreeView& view, SchemaTree tree) {
    // The selection is read first because the tree is moved-from once the model takes it.
    const std::int32_t selected = tree.selected();
    model.setTree(std::move(tree));
    std::vector<QModelIndex> expanded;
    // Each node whose expanded flag is set is collected as a model index, so the view expands them
    // all in one call.
    for (std::int32_t i = 0; i < model.tree().size(); ++i)
        if (model.tree()[i].expanded) expanded.push_back(model.indexOfNode(i));
    view.expandNodes(expanded);
    // kNone means the load selected nothing, so the current index is left alone.
    if (selected != SchemaTree::kNone) view.setCurrentIndex(model.indexOfNode(selected));
}

// The message appears only when the window's top level is a QMainWindow, and it stays for 15
// seconds; %L1 groups the limit's digits by locale.
void tellExpandStopped(QWidget& window) {
    if (auto* main = qobject_cast<QMainWindow*>(window.window()))
        main->statusBar()->showMessage(
            QString("EXPAND stopped after %L1 nodes; the rest of the tree stays collapsed.").arg(kExpandAllLimit),
            15000);
}

void expandWholeTree(ExtendedTreeView* tree, QWidget& window) {
    // ExpandAll returns false when the limit stopped it; a null tree is ignored.
    if (tree && !tree->ExpandAll()) tellExpandStopped(window);
}

}  // namespace qm::browse
