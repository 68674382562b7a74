/*
 * Opens a branch, or the whole tree when from is kNone, depth first in display order, making
 * children as it goes, until the number of shown nodes would pass shownLimit. From then on it only
 * closes the open nodes it meets. The result lists the nodes opened and closed, whether the walk
 * finished, and the exception from a failed make.
 */
#include "browse/model/TreeExpansion.h"

#include "browse/model/SchemaTree.h"

namespace qm::browse {

TreeExpansion expandInOrder(SchemaTree& tree, std::int32_t from, std::int32_t shownLimit) {
    TreeExpansion result;
    // Counts the roots as already shown, or just the starting node.
    std::int64_t shown = from == SchemaTree::kNone ? static_cast<std::int64_t>(tree.roots().size()) : 1;
    // Nodes still to visit, the next one last.
    std::vector<std::int32_t> pending;
    if (from == SchemaTree::kNone)
        pending.assign(tree.roots().rbegin(), tree.roots().rend());
    else
        pending.push_back(from);
    while (!pending.empty()) {
        const std::int32_t node = pending.back();
        pending.pop_back();
        const std::int32_t count = tree.childCount(node);
        // Childless nodes neither add to the count nor get closed.
        if (count == 0) continue;
        // The count is known before any child is made: shown 10, four children and a limit of 12
        // stop the walk here, and it stays stopped.
        if (result.complete && shown + count > shownLimit) result.complete = false;
        if (!result.complete) {
            // Past the stop: an open node closes and its branch is not shown.
            if (tree[node].expanded) {
                tree.setExpanded(node, false);
                result.closed.push_back(node);
            }
            continue;
        }
        try {
            tree.makeChildren(node);
        } catch (...) {
            // A failed make stops all further opening, so at most one failure is kept; the node
            // keeps its open state.
            result.failure = std::current_exception();
            result.complete = false;
            continue;
        }
        tree.setExpanded(node, true);
        result.opened.push_back(node);
        shown += count;
        const std::vector<std::int32_t>& children = tree[node].children;
        // Pushed in reverse so the first child is visited next, giving the tree's top-to-bottom
        // order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return result;
}

}  // namespace qm::browse
