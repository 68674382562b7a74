#include "browse/model/SchemaTree.h"

namespace qm::browse {

int nodePicture(TreeNodeKind kind) {
    switch (kind) {
    case TreeNodeKind::Schema: return 2;
    case TreeNodeKind::EntryRecord: return 3;
    case TreeNodeKind::MemberRecord: return 1;
    }
    return 1;
}

void SchemaTree::clear() {
    nodes_.clear();
    roots_.clear();
    keys_.clear();
    selected_ = kNone;
}

std::int32_t SchemaTree::add(std::int32_t parent, TreeNodeKind kind, std::string text, std::string key) {
    if (parent != kNone) (void)(*this)[parent];  // a bad parent throws before anything changes
    if (!keys_.insert(key).second) throw DuplicateTreeKey(key);
    const auto index = static_cast<std::int32_t>(nodes_.size());
    auto& siblings = parent == kNone ? roots_ : nodes_[static_cast<std::size_t>(parent)].children;
    TreeNode node;
    node.text = std::move(text);
    node.key = std::move(key);
    node.kind = kind;
    node.parent = parent;
    node.row = static_cast<std::int32_t>(siblings.size());
    siblings.push_back(index);
    nodes_.push_back(std::move(node));
    return index;
}

std::int32_t SchemaTree::depth(std::int32_t index) const {
    std::int32_t d = 1;
    for (std::int32_t p = (*this)[index].parent; p != kNone; p = nodes_[static_cast<std::size_t>(p)].parent) ++d;
    return d;
}

void SchemaTree::expandAncestors(std::int32_t index) {
    // Stops at the first expanded ancestor: everything above it already is.
    for (std::int32_t p = (*this)[index].parent; p != kNone; p = nodes_[static_cast<std::size_t>(p)].parent) {
        auto& node = nodes_[static_cast<std::size_t>(p)];
        if (node.expanded) break;
        node.expanded = true;
    }
}

void SchemaTree::selectNode(std::int32_t index) {
    (void)(*this)[index];
    selected_ = index;
}

void SchemaTree::markNodeRed(std::int32_t index) { nodes_.at(static_cast<std::size_t>(index)).red = true; }

}  // namespace qm::browse
