#include "browse/model/BranchCopy.h"

namespace qm::browse {

namespace {

void CopyTreeChildren(const SchemaTree& source, std::int32_t parent, SchemaTree& target, std::int32_t targetParent) {
    bool first = true;
    for (const std::int32_t child : source[parent].children) {
        const TreeNode& n = source[child];
        const std::int32_t copy = target.add(targetParent, n.kind, n.text, n.key);
        // Bringing the first child into view expands every copied parent.
        if (first) target.expandAncestors(copy);
        first = false;
        CopyTreeChildren(source, child, target, copy);
    }
}

}  // namespace

bool CopyTreeBranch(const SchemaTree& source, std::int32_t node, SchemaTree& target, std::int32_t targetParent) {
    // Adding only appends, so the rollback is the tree as it was.
    SchemaTree before = target;
    try {
        const TreeNode& n = source[node];
        const std::int32_t copy = target.add(targetParent, n.kind, n.text, n.key);
        CopyTreeChildren(source, node, target, copy);
        return true;
    } catch (const std::exception&) {
        target = std::move(before);
        return false;
    }
}

}  // namespace qm::browse
