/*
 * Keeps the schema tree's nodes in one vector in the order they were made, each node holding its
 * parent, its row among its siblings and its children's indices. Every new node goes through
 * append, which checks the parent, claims the key in keys_ and tells the growth listener before
 * and after the insertion. A record node names a source (a schema with its shared member lists)
 * and a record; its children are not stored until makeChildren builds them from those lists, while
 * childCount already reports how many there will be. recordOnPath, together with pathAbove_ for
 * copied nodes, stops the walk where a record would repeat on its own path.
 */
#include "browse/model/SchemaTree.h"

#include "browse/model/TreeNodeKey.h"
#include "core/Guid.h"

namespace qm::browse {

int nodePicture(TreeNodeKind kind) {
    switch (kind) {
    case TreeNodeKind::Schema: return 2;
    case TreeNodeKind::EntryRecord: return 3;
    case TreeNodeKind::MemberRecord: return 1;
    }
    // Any value outside the three named kinds falls through to 1, the member-record picture.
    return 1;
}

// The GUID source and the listener stay in place, and the listener is not called for the removed
// nodes.
void SchemaTree::clear() {
    nodes_.clear();
    roots_.clear();
    keys_.clear();
    sources_.clear();
    pathAbove_.clear();
    selected_ = kNone;
}

std::int32_t SchemaTree::append(std::int32_t parent, TreeNode node) {
    if (parent != kNone) (void)(*this)[parent];  // a bad parent throws before anything changes
    // The key is claimed before anything else changes, so a duplicate throws with nodes_, roots_
    // and the listener untouched.
    if (!keys_.insert(node.key).second) throw DuplicateTreeKey(node.key);
    // The node goes at the end of nodes_, so its index is the current size.
    const auto index = static_cast<std::int32_t>(nodes_.size());
    // siblings is pushed before nodes_ grows, because growing nodes_ can move the parent node and
    // leave this reference dangling.
    auto& siblings = parent == kNone ? roots_ : at(parent).children;
    node.parent = parent;
    // The row is the number of siblings already there: a parent with two children gives the new
    // one row 2.
    node.row = static_cast<std::int32_t>(siblings.size());
    if (listener_.to) listener_.to->childrenAboutToBeAdded(parent, node.row, node.row);
    siblings.push_back(index);
    nodes_.push_back(std::move(node));
    if (listener_.to) listener_.to->childrenAdded();
    return index;
}

std::int32_t SchemaTree::add(std::int32_t parent, TreeNodeKind kind, std::string text, std::string key) {
    TreeNode node;
    node.text = std::move(text);
    node.key = std::move(key);
    node.kind = kind;
    return append(parent, std::move(node));
}

// Sources are not merged here: the same schema added twice gets two numbers, and members may be
// empty until setSourceMembers fills them.
std::int32_t SchemaTree::addSource(std::string schema, std::shared_ptr<const SchemaMembers> members) {
    sources_.push_back(Source{std::move(schema), std::move(members)});
    return static_cast<std::int32_t>(sources_.size()) - 1;
}

std::int32_t SchemaTree::adoptSource(const SchemaTree& from, std::int32_t source) {
    // A node without lists (source -1) maps to -1 in this tree as well.
    if (source < 0) return -1;
    const Source& wanted = from.sources_.at(static_cast<std::size_t>(source));
    // An existing source is reused only when it shares both the members pointer and the schema
    // name; otherwise the entry is appended, sharing the same lists.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].members == wanted.members && sources_[i].schema == wanted.schema)
            return static_cast<std::int32_t>(i);
    sources_.push_back(wanted);
    return static_cast<std::int32_t>(sources_.size()) - 1;
}

void SchemaTree::setSourceMembers(std::int32_t source, std::shared_ptr<const SchemaMembers> members) {
    sources_.at(static_cast<std::size_t>(source)).members = std::move(members);
}

const SchemaMembers* SchemaTree::members(std::int32_t source) const {
    // Null both for a negative source and for a source whose lists have not been set yet.
    return source < 0 ? nullptr : sources_.at(static_cast<std::size_t>(source)).members.get();
}

std::string SchemaTree::newKey(std::int32_t source) const {
    const std::string& schema = sources_.at(static_cast<std::size_t>(source)).schema;
    // A negative source converts to a huge index, so at throws std::out_of_range.
    return makeTreeNodeKey(schema, newGuid_ ? newGuid_() : CreateGUID());
}

std::int32_t SchemaTree::addRecordNode(std::int32_t parent, TreeNodeKind kind, std::string text,
                                       std::int32_t source, std::int32_t record) {
    TreeNode node;
    node.text = std::move(text);
    node.key = newKey(source);
    node.kind = kind;
    node.source = source;
    node.record = record;
    // Marks the children as pending: childCount then reads the member lists instead of the empty
    // children vector.
    node.childrenMade = false;
    return append(parent, std::move(node));
}

std::int32_t SchemaTree::copyRecordNode(std::int32_t parent, const SchemaTree& fromTree, std::int32_t fromNode,
                                        std::int32_t source, bool keepPathAbove) {
    const TreeNode& from = fromTree[fromNode];
    std::vector<std::int32_t> above;
    // Without keepPathAbove the loop does not run and the copy carries no path above it.
    for (std::int32_t n = keepPathAbove ? from.parent : kNone; n != kNone; n = fromTree[n].parent) {
        // Collects the records of same-source ancestors, plus whatever those ancestors carried in
        // pathAbove_ from an earlier copy, so copies of copies keep the full path.
        if (fromTree[n].source == from.source && fromTree[n].record != SchemaMembers::kNoRecord)
            above.push_back(fromTree[n].record);
        if (const auto it = fromTree.pathAbove_.find(n); it != fromTree.pathAbove_.end())
            above.insert(above.end(), it->second.begin(), it->second.end());
    }
    TreeNode node;
    node.text = from.text;
    // The key is copied unchanged, so append throws DuplicateTreeKey when this tree already holds
    // it.
    node.key = from.key;
    node.kind = from.kind;
    // Source numbers belong to each tree, so the caller passes this tree's number rather than
    // from.source.
    node.source = source;
    node.record = from.record;
    // When the original had made its children, the copy reports the size of its own children
    // vector, which stays empty until the caller adds them.
    node.childrenMade = from.childrenMade;
    const std::int32_t index = append(parent, std::move(node));
    // Stored under the copy's new index, which is the key recordOnPath looks up.
    if (!above.empty()) pathAbove_[index] = std::move(above);
    return index;
}

bool SchemaTree::recordOnPath(std::int32_t node, std::int32_t record) const {
    const std::int32_t source = (*this)[node].source;
    // Walks the node and every ancestor up to its root: with path A, B, C, asking about A's record
    // from C finds it at A.
    for (std::int32_t n = node; n != kNone; n = (*this)[n].parent) {
        if ((*this)[n].record == record && (*this)[n].source == source) return true;
        // Records carried from the original tree count as well; they were gathered from one
        // source, so their source is not compared.
        if (const auto it = pathAbove_.find(n); it != pathAbove_.end())
            for (const std::int32_t above : it->second)
                if (above == record) return true;
    }
    return false;
}

std::int32_t SchemaTree::childCount(std::int32_t node) const {
    const TreeNode& n = (*this)[node];
    // The stored children are the answer when they are made, when the node has no record, or when
    // its lists are not set.
    if (n.childrenMade || n.record == SchemaMembers::kNoRecord || !members(n.source))
        return static_cast<std::int32_t>(n.children.size());
    // A record already on the path is shown but not walked again: its
    // members would lead back here without end.
    if (n.parent != kNone && recordOnPath(n.parent, n.record)) return 0;
    // Otherwise the length of the record's member list: a record with four members reports 4
    // before any child exists.
    return static_cast<std::int32_t>(members(n.source)->members(n.record).size());
}

bool SchemaTree::hasChildren(std::int32_t node) const { return childCount(node) > 0; }

void SchemaTree::makeChildren(std::int32_t node) {
    if ((*this)[node].childrenMade) return;
    // The count is taken before childrenMade is set, since afterwards childCount would read the
    // still empty children vector.
    const std::int32_t count = childCount(node);
    TreeNode& owner = at(node);
    // Set before any failure, so a node whose make threw is not made again.
    owner.childrenMade = true;
    if (count == 0) return;

    const std::vector<SchemaMembers::Member>& list = members(owner.source)->members(owner.record);
    std::vector<TreeNode> made;
    made.reserve(static_cast<std::size_t>(count));
    std::string refused;
    for (std::int32_t i = 0; i < count; ++i) {
        TreeNode child;
        child.text = list[static_cast<std::size_t>(i)].text;
        child.key = newKey(owner.source);
        // A duplicate key stops the loop; the keys of the children made before it stay claimed,
        // and those children are still added below.
        if (!keys_.insert(child.key).second) {
            refused = child.key;
            break;
        }
        child.kind = TreeNodeKind::MemberRecord;
        child.parent = node;
        // Each child's row is its place in the member list.
        child.row = i;
        child.source = owner.source;
        child.record = list[static_cast<std::size_t>(i)].record;
        child.childrenMade = false;
        made.push_back(std::move(child));
    }
    if (!made.empty()) {
        // The children are pushed as one block, so their indices run from first to first + added -
        // 1.
        const auto first = static_cast<std::int32_t>(nodes_.size());
        const auto added = static_cast<std::int32_t>(made.size());
        // Reports rows 0 to added - 1, the rows given to the children above.
        if (listener_.to) listener_.to->childrenAboutToBeAdded(node, 0, added - 1);
        for (std::int32_t i = 0; i < added; ++i) at(node).children.push_back(first + i);
        for (TreeNode& child : made) nodes_.push_back(std::move(child));
        if (listener_.to) listener_.to->childrenAdded();
    }
    // Thrown only after the children made before the duplicate are in the tree and the listener
    // has been told.
    if (!refused.empty()) throw DuplicateTreeKey(refused);
}

std::int32_t SchemaTree::makePath(const std::vector<std::int32_t>& rows) {
    // An empty path reaches no node.
    if (rows.empty()) return kNone;
    // The first row picks a root and each later row picks among the children of the node reached
    // so far, made on the way; a row out of range throws std::out_of_range.
    std::int32_t node = roots_.at(static_cast<std::size_t>(rows.front()));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        makeChildren(node);
        node = (*this)[node].children.at(static_cast<std::size_t>(rows[i]));
    }
    return node;
}

std::int32_t SchemaTree::depth(std::int32_t index) const {
    // A root has depth 1 and each ancestor adds one.
    std::int32_t d = 1;
    for (std::int32_t p = (*this)[index].parent; p != kNone; p = nodes_[static_cast<std::size_t>(p)].parent) ++d;
    return d;
}

std::vector<std::int32_t> SchemaTree::pathOf(std::int32_t index) const {
    std::vector<std::int32_t> rows;
    // Rows are inserted at the front, so the list runs from the root down: the rows makePath takes
    // to reach this node.
    for (std::int32_t n = index; n != kNone; n = (*this)[n].parent) rows.insert(rows.begin(), (*this)[n].row);
    return rows;
}

void SchemaTree::setExpanded(std::int32_t index, bool expanded) { at(index).expanded = expanded; }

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
    // Reached only for a valid index, since the lookup above throws std::out_of_range first and
    // leaves the selection as it was.
    selected_ = index;
}

void SchemaTree::markNodeRed(std::int32_t index) { at(index).red = true; }

}  // namespace qm::browse
