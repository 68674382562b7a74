#pragma once
// Where a press or the pointer counts as being on a tree node: on its
// picture or its text. The expand arrow and the indentation left of a node
// only open and close it, and the empty space right of its text is no node
// either.

#include <QModelIndex>
#include <QPoint>

#include <functional>

class QTreeView;

namespace qm::browse {

// The node at a point of the view's viewport; invalid off every node.
QModelIndex nodeHitAt(const QTreeView& view, QPoint viewportPoint);

// Calls pressed for every press of any mouse button on a node of the view,
// before the view handles the press itself.
void onNodePress(QTreeView& view, std::function<void(const QModelIndex&)> pressed);

}  // namespace qm::browse
