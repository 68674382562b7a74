/*
 * Walks the tree depth-first with a stack of frames, one per level, each holding a parent's row
 * count and the next row to visit. Made nodes are read from the tree; nodes not made are read from
 * their schema's member lists, and a record already on the path ends that branch as the tree does.
 * Cached Lists for each schema say which members hold the needle and which may lead to one, so a
 * branch is entered only when it can reach a hit. On a hit the frames' rows become the path the
 * tree makes.
 */
#include "browse/model/TreeTextFinder.h"

#include "browse/model/SchemaTree.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qm::browse {

namespace {

class Finder {
public:
    // needle_ is held by reference, so the needle must outlive the Finder; findNodeText builds it
    // and uses it within one call.
    Finder(SchemaTree& tree, const std::string& needle) : tree_(tree), needle_(needle) {}

    std::int32_t next(std::int32_t after) {
        push(rootFrame());
        if (after != SchemaTree::kNone) {
            // Stand on `after` as the walk would have reached it.
            const std::vector<std::int32_t> rows = tree_.pathOf(after);
            // Each level's frame resumes after the path's row, and the child at that row becomes
            // the next frame; e.g. path {2, 0} leaves the root frame at 3 and pushes node 2's
            // frame at 1.
            for (std::size_t level = 0; level < rows.size(); ++level) {
                frames_.back().next = rows[level] + 1;
                if (level + 1 < rows.size()) push(frameOf(childAt(frames_.back(), rows[level])));
            }
            // Entering `after` itself makes its children the first nodes tried, which keeps the
            // pre-order.
            descendInto(childAt(frames_.back(), rows.back()));
        }
        while (!frames_.empty()) {
            Frame& top = frames_.back();
            if (top.next >= top.count) {
                pop();
                continue;
            }
            const Child child = childAt(top, top.next++);
            // The text is tested before descending, so a node is reported before any of its
            // children.
            if (child.text->find(needle_) != std::string::npos) return makeHit();
            descendInto(child);
        }
        return SchemaTree::kNone;
    }

    ~Finder() {
        while (!frames_.empty()) pop();
    }

private:
    // A node of the walk, made or not.
    struct Child {
        std::int32_t made;
        std::int32_t source;
        std::int32_t record;
        const std::string* text;
        bool schema;
    };
    // A node whose children are being walked.
    struct Frame {
        std::int32_t made = SchemaTree::kNone;  // kNone for the roots or a node not made
        std::int32_t source = -1;
        std::int32_t record = SchemaMembers::kNoRecord;
        // True when count and children come from made nodes in the tree; false when they come from
        // the member list of record.
        bool madeChildren = true;
        std::int32_t count = 0;
        // After a visit this is one past the visited row, which makeHit relies on.
        std::int32_t next = 0;
    };

    Frame rootFrame() const {
        Frame f;
        f.count = static_cast<std::int32_t>(tree_.roots().size());
        return f;
    }

    Child childAt(const Frame& f, std::int32_t i) const {
        if (f.madeChildren) {
            const std::int32_t id = f.made == SchemaTree::kNone ? tree_.roots()[static_cast<std::size_t>(i)]
                                                                : tree_[f.made].children[static_cast<std::size_t>(i)];
            const TreeNode& n = tree_[id];
            return {id, n.source, n.record, &n.text, n.kind == TreeNodeKind::Schema};
        }
        const SchemaMembers::Member& m = tree_.members(f.source)->members(f.record)[static_cast<std::size_t>(i)];
        return {SchemaTree::kNone, f.source, m.record, &m.text, false};
    }

    Frame frameOf(const Child& child) const {
        Frame f;
        f.made = child.made;
        f.source = child.source;
        f.record = child.record;
        if (child.made != SchemaTree::kNone) {
            const TreeNode& n = tree_[child.made];
            f.madeChildren = n.childrenMade;
            f.count = tree_.childCount(child.made);
            return f;
        }
        f.madeChildren = false;
        const SchemaMembers* members = tree_.members(child.source);
        // A missing list, a node without a record or a record already on the path leaves count at
        // zero, so the branch is not entered.
        if (!members || child.record == SchemaMembers::kNoRecord || repeatsPath(child.record)) return f;
        f.count = static_cast<std::int32_t>(members->members(child.record).size());
        return f;
    }

    // The cut of the tree at a record already on the path, for a node not made.
    bool repeatsPath(std::int32_t record) const {
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            // The nearest made frame hands the rest of the path to the tree's own recordOnPath
            // check; the unmade frames below it are checked here by their record.
            if (f->made != SchemaTree::kNone) return tree_.recordOnPath(f->made, record);
            if (f->record == record) return true;
        }
        return false;
    }

    void descendInto(const Child& child) {
        Lists* lists = listsOf(child);
        // A non-schema node whose leads flag is false can reach no hit, so its branch is skipped
        // without making a frame.
        if (lists && !child.schema && !lists->leads[static_cast<std::size_t>(child.record)]) return;
        Frame f = frameOf(child);
        if (f.count == 0) return;
        push(f);
        // The frame is pushed first so that its record counts as on the path during the reach
        // check; if no hit can be reached, the frame is popped again.
        if (lists && !child.schema && !reachesNeedle(*lists, child.record)) pop();
    }

    // What the walk knows of a schema's lists for this needle.
    struct Lists {
        const SchemaMembers* members;
        std::vector<bool> holds;  // a member's text holds the needle
        std::vector<bool> leads;  // a generous guess of reaching one
        // Marks the records of frames on the stack; push sets the mark and pop clears it.
        std::vector<char> onPath;
        // Holds, for each record, the stamp of the last reach check that saw it, so the checks
        // need no clearing between calls.
        std::vector<std::uint32_t> seen;
    };

    // Nodes without member lists (added one by one) are walked as they are.
    Lists* listsOf(const Child& child) {
        return child.record == SchemaMembers::kNoRecord ? nullptr : listsFor(child.source);
    }
    Lists* listsFor(std::int32_t source) {
        const SchemaMembers* members = tree_.members(source);
        if (!members) return nullptr;
        auto it = lists_.find(source);
        if (it == lists_.end()) {
            Lists l{members, members->holding(needle_), {}, std::vector<char>(members->size(), 0),
                    std::vector<std::uint32_t>(members->size(), 0)};
            l.leads = members->leadingTo(l.holds);
            it = lists_.emplace(source, std::move(l)).first;
        }
        return &it->second;
    }

    // Whether the branch of the node just pushed holds the needle: some
    // member list reached from its record without passing a record on the
    // path (where the tree stops walking) names it.
    bool reachesNeedle(Lists& lists, std::int32_t record) {
        ++stamp_;
        std::vector<std::int32_t> pending{record};
        lists.seen[static_cast<std::size_t>(record)] = stamp_;
        while (!pending.empty()) {
            const std::int32_t r = pending.back();
            pending.pop_back();
            if (lists.holds[static_cast<std::size_t>(r)]) return true;
            for (const SchemaMembers::Member& m : lists.members->members(r)) {
                if (m.record == SchemaMembers::kNoRecord) continue;
                const auto at = static_cast<std::size_t>(m.record);
                if (lists.onPath[at] || lists.seen[at] == stamp_) continue;
                lists.seen[at] = stamp_;
                pending.push_back(m.record);
            }
        }
        return false;
    }

    void push(const Frame& f) {
        frames_.push_back(f);
        mark(f, 1);
    }
    void pop() {
        mark(frames_.back(), 0);
        frames_.pop_back();
    }
    void mark(const Frame& f, char on) {
        if (f.record == SchemaMembers::kNoRecord) return;
        if (Lists* lists = listsFor(f.source)) lists->onPath[static_cast<std::size_t>(f.record)] = on;
    }

    std::int32_t makeHit() {
        std::vector<std::int32_t> rows;
        rows.reserve(frames_.size());
        // Each frame's next is one past the row it last visited, so next - 1 gives the row at each
        // level down to the hit.
        for (const Frame& f : frames_) rows.push_back(f.next - 1);
        return tree_.makePath(rows);
    }

    SchemaTree& tree_;
    const std::string& needle_;
    std::vector<Frame> frames_;
    std::unordered_map<std::int32_t, Lists> lists_;
    std::uint32_t stamp_ = 0;
};

}  // namespace

std::int32_t findNodeText(SchemaTree& tree, std::int32_t after, const std::string& needle) {
    // A fresh Finder for each call means no cached lists or stamps carry over from one search to
    // the next.
    return Finder(tree, needle).next(after);
}

}  // namespace qm::browse
