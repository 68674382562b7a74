#pragma once
// The schema tree: schemas, their entry records and, below every record, its
// member records, to any depth. A record is shown once for every path that
// reaches it, so the whole tree of a densely linked schema is far too large
// to build: a node's children are made when they are first wanted (opened,
// found, marked), from the member lists of its schema read once per load.
// Nodes are held in the order they were made; each keeps its place among its
// siblings, and making the same node's children always gives the same texts
// in the same order.

#include "browse/model/SchemaMembers.h"
#include "browse/model/SchemaTreeNodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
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
    std::int32_t source = -1;                         // the schema's member lists; -1 for none
    std::int32_t record = SchemaMembers::kNoRecord;  // whose members the children are
    bool childrenMade = true;
    bool expanded = false;
    bool red = false;
};

// A key the tree already holds.
class DuplicateTreeKey : public std::runtime_error {
public:
    explicit DuplicateTreeKey(const std::string& key) : std::runtime_error("Key is not unique in collection: " + key) {}
};

// Told before and after nodes are added, so that a view can follow.
class TreeGrowthListener {
public:
    virtual ~TreeGrowthListener() = default;
    virtual void childrenAboutToBeAdded(std::int32_t parent, std::int32_t first, std::int32_t last) = 0;
    virtual void childrenAdded() = 0;
};

class SchemaTree : public SchemaTreeNodes {
public:
    static constexpr std::int32_t kNone = -1;
    using GuidSource = std::function<std::string()>;

    // The listener stays with its tree: copies and assignments neither take
    // nor replace it.
    void setGrowthListener(TreeGrowthListener* listener) { listener_.to = listener; }
    // Where the digits of new keys come from; CreateGUID by default.
    void setGuidSource(GuidSource guid) { newGuid_ = std::move(guid); }

    void clear();
    // Adds a node as the last child of parent (kNone: a new schema). Throws
    // DuplicateTreeKey, adding nothing, when the key is taken.
    std::int32_t add(std::int32_t parent, TreeNodeKind kind, std::string text, std::string key);

    // One schema's member lists for the nodes below it (given now or once
    // read); the number to give those nodes as their source.
    std::int32_t addSource(std::string schema, std::shared_ptr<const SchemaMembers> members = {});
    void setSourceMembers(std::int32_t source, std::shared_ptr<const SchemaMembers> members);
    // A new key for a node of the source's schema.
    std::string newKey(std::int32_t source) const;
    // The same lists as another tree's source (for a copied branch).
    std::int32_t adoptSource(const SchemaTree& from, std::int32_t source);
    // A record node whose children will be the record's members; they are
    // made by makeChildren, the first time they are wanted.
    std::int32_t addRecordNode(std::int32_t parent, TreeNodeKind kind, std::string text, std::int32_t source,
                               std::int32_t record);
    // Another tree's node without its children: same text, key, kind and
    // record, its lists as this tree's source. Children that node had made
    // come through add or copyRecordNode; otherwise they are made here.
    // The copy of a branch's top node keeps the records on the path above
    // the original (keepPathAbove), so that the copy cuts its walk where the
    // original does.
    std::int32_t copyRecordNode(std::int32_t parent, const SchemaTree& fromTree, std::int32_t from,
                                std::int32_t source, bool keepPathAbove);
    const SchemaMembers* members(std::int32_t source) const;

    // True when the node has children, whether made yet or not.
    bool hasChildren(std::int32_t node) const;
    // The number of children the node has or will have once they are made.
    std::int32_t childCount(std::int32_t node) const;
    // Makes the node's children when they are not made yet, each with a
    // new key. When a key cannot be made unique the children before it stay
    // and DuplicateTreeKey is thrown; the rest stay missing.
    void makeChildren(std::int32_t node);
    // The node reached from the roots through these child places, making
    // children on the way.
    std::int32_t makePath(const std::vector<std::int32_t>& rows);
    // Whether a node of this record of the node's schema, below node (or
    // node itself), would repeat a record on its own path, which ends the
    // walk there.
    bool recordOnPath(std::int32_t node, std::int32_t record) const;

    std::int32_t size() const { return static_cast<std::int32_t>(nodes_.size()); }
    bool empty() const { return nodes_.empty(); }
    const TreeNode& operator[](std::int32_t index) const { return nodes_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::int32_t>& roots() const { return roots_; }
    std::int32_t depth(std::int32_t index) const;
    // The node's place among its siblings at every level, from its root.
    std::vector<std::int32_t> pathOf(std::int32_t index) const;

    void setExpanded(std::int32_t index, bool expanded);
    // Expands every ancestor of the node.
    void expandAncestors(std::int32_t index);
    std::int32_t selected() const { return selected_; }

    // The nodes made so far, in the order they were made.
    std::int32_t nodeCount() const override { return size(); }
    std::string nodeText(std::int32_t index) const override { return (*this)[index].text; }
    std::string nodeKey(std::int32_t index) const override { return (*this)[index].key; }
    void selectNode(std::int32_t index) override;
    void markNodeRed(std::int32_t index) override;
    void makeNodeVisible(std::int32_t index) override { expandAncestors(index); }

private:
    struct Source {
        std::string schema;
        std::shared_ptr<const SchemaMembers> members;
    };
    struct ListenerSlot {
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
        TreeGrowthListener* to = nullptr;
    };

    std::int32_t append(std::int32_t parent, TreeNode node);
    TreeNode& at(std::int32_t index) { return nodes_.at(static_cast<std::size_t>(index)); }

    std::vector<TreeNode> nodes_;
    std::vector<std::int32_t> roots_;
    std::unordered_set<std::string> keys_;
    std::vector<Source> sources_;
    // Records on the path above a copied node in its original tree.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> pathAbove_;
    GuidSource newGuid_;
    std::int32_t selected_ = kNone;
    ListenerSlot listener_;
};

}  // namespace qm::browse
