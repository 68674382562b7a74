/*
 * Answers SchemaTreeNodes through a SchemaTreeModel and its view. Node numbers index the model's
 * tree, and selecting or showing a node maps its number to a model index.
 */
#include "browse/widgets/TreeViewNodes.h"

#include "browse/widgets/SchemaTreeModel.h"

#include <QTreeView>

namespace qm::browse {

std::int32_t TreeViewNodes::nodeCount() const { return model_.tree().size(); }

std::string TreeViewNodes::nodeText(std::int32_t index) const { return model_.tree()[index].text; }

std::string TreeViewNodes::nodeKey(std::int32_t index) const { return model_.tree()[index].key; }

void TreeViewNodes::selectNode(std::int32_t index) {
    view_.setCurrentIndex(model_.indexOfNode(index));
}

void TreeViewNodes::markNodeRed(std::int32_t index) { model_.markRed(index); }

void TreeViewNodes::makeNodeVisible(std::int32_t index) {
    const QModelIndex node = model_.indexOfNode(index);
    // Expands each ancestor, nearest first, before scrolling, since rows under a collapsed
    // ancestor have no place in the view.
    for (QModelIndex up = node.parent(); up.isValid(); up = up.parent()) view_.expand(up);
    view_.scrollTo(node);
}

SchemaTree& TreeViewNodes::tree() { return model_.tree(); }

}  // namespace qm::browse
