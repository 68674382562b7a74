#include "browse/widgets/TreeWindowParts.h"

#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "look/skin/Twips.h"

#include <QLineEdit>
#include <QTreeView>

namespace qm::browse {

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

void showLoadedTree(SchemaTreeModel& model, QTreeView& view, SchemaTree tree) {
    const std::int32_t selected = tree.selected();
    view.setUpdatesEnabled(false);
    model.setTree(std::move(tree));
    for (std::int32_t i = 0; i < model.tree().size(); ++i)
        if (model.tree()[i].expanded) view.expand(model.indexOfNode(i));
    view.setUpdatesEnabled(true);
    if (selected != SchemaTree::kNone) view.setCurrentIndex(model.indexOfNode(selected));
}

}  // namespace qm::browse
