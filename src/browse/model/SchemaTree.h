#pragma once
// The schema tree: schemas, their entry records and, below every record, its
// member records. Nodes are held in the order they were added (pre-order),
// and each keeps its place among its siblings for the views.

#include "browse/model/SchemaTreeNodes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace qm::browse {

enum class TreeNodeKind { Schema, EntryRecord, MemberRecord };

// The node's picture in the tree's image list: 1 member record, 2 schema,
// 3 entry record.
int nodePicture(TreeNodeKind kind);

struct TreeNode {
    std::string text;
    std::string key;
    TreeNodeKind kind = TreeNodeKind::Schema;
    std::int32_t parent = -1;  // -1 for a schema
    std::int32_t row = 0;      // place among its siblings
    std::vector<std::int32_t> children;
    bool expanded = false;
    bool red = false;
};

// A key the tree already holds.
class DuplicateTreeKey : public std::runtime_error {
public:
    explicit DuplicateTreeKey(const std::string& key) : std::runtime_error("Key is not unique in collection: " + key) {}
};

class SchemaTree : public SchemaTreeNodes {
public:
    static constexpr std::int32_t kNone = -1;

    void clear();
    // Adds a node as the last child of parent (kNone: a new schema). Throws
    // DuplicateTreeKey, adding nothing, when the key is taken.
    std::int32_t add(std::int32_t parent, TreeNodeKind kind, std::string text, std::string key);

    std::int32_t size() const { return static_cast<std::int32_t>(nodes_.size()); }
    bool empty() const { return nodes_.empty(); }
    const TreeNode& operator[](std::int32_t index) const { return nodes_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::int32_t>& roots() const { return roots_; }
    std::int32_t depth(std::int32_t index) const;

    // Expands every ancestor of the node.
    void expandAncestors(std::int32_t index);
    std::int32_t selected() const { return selected_; }

    std::int32_t nodeCount() const override { return size(); }
    std::string nodeText(std::int32_t index) const override { return (*this)[index].text; }
    std::string nodeKey(std::int32_t index) const override { return (*this)[index].key; }
    void selectNode(std::int32_t index) override;
    void markNodeRed(std::int32_t index) override;
    void makeNodeVisible(std::int32_t index) override { expandAncestors(index); }

private:
    std::vector<TreeNode> nodes_;
    std::vector<std::int32_t> roots_;
    std::unordered_set<std::string> keys_;
    std::int32_t selected_ = kNone;
};

}  // namespace qm::browse
