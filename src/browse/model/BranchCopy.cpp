#include "browse/model/BranchCopy.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm::browse {

namespace {

std::int32_t copyNode(const SchemaTree& source, std::int32_t node, SchemaTree& target, std::int32_t targetParent,
                      bool top = false) {
    const TreeNode& n = source[node];
    if (n.source < 0) return target.add(targetParent, n.kind, n.text, n.key);
    return target.copyRecordNode(targetParent, source, node, target.adoptSource(source, n.source), top);
}

}  // namespace

bool CopyTreeBranch(const SchemaTree& source, std::int32_t node, SchemaTree& target, std::int32_t targetParent) {
    // Adding only appends, so the rollback is the tree as it was.
    SchemaTree before = target;
    try {
        const std::int32_t root = copyNode(source, node, target, targetParent, true);
        // Source node and its copy, depth first, each parent before its children.
        std::vector<std::pair<std::int32_t, std::int32_t>> pending{{node, root}};
        while (!pending.empty()) {
            const auto [from, to] = pending.back();
            pending.pop_back();
            const std::vector<std::int32_t>& children = source[from].children;
            for (const std::int32_t child : children) pending.emplace_back(child, copyNode(source, child, target, to));
            // Bringing the first child into view expands every copied parent.
            if (!children.empty()) target.expandAncestors(target[to].children.front());
            // The copies were pushed in order; walk them from the first.
            std::reverse(pending.end() - static_cast<std::ptrdiff_t>(children.size()), pending.end());
        }
        target.makeChildren(root);
        if (!target[root].children.empty()) target.setExpanded(root, true);
        return true;
    } catch (const std::exception&) {
        target = std::move(before);
        return false;
    }
}

}  // namespace qm::browse
