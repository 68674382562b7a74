#pragma once
// The drop highlight of a tree view: one node drawn as the target of a drag,
// apart from the selection. The tree wrapper and the tree extension share it.

#include <QModelIndex>

class QTreeView;

namespace qm::browse {

void setDropHighlight(QTreeView* view, const QModelIndex& node);
// The highlighted node; invalid when there is none.
QModelIndex dropHighlight(const QTreeView* view);

}  // namespace qm::browse
