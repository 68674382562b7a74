#include "browse/model/TreeTextFinder.h"

#include "browse/model/SchemaTree.h"

#include <unordered_map>
#include <vector>

namespace qm::browse {

namespace {

class Finder {
public:
    Finder(SchemaTree& tree, const std::string& needle) : tree_(tree), needle_(needle) {}

    std::int32_t next(std::int32_t after) {
        if (after == SchemaTree::kNone) {
            frames_.push_back(rootFrame());
        } else {
            // Stand on `after` as the walk would have reached it.
            frames_.push_back(rootFrame());
            const std::vector<std::int32_t> rows = tree_.pathOf(after);
            for (std::size_t level = 0; level < rows.size(); ++level) {
                frames_.back().next = rows[level] + 1;
                if (level + 1 < rows.size()) frames_.push_back(frameOf(childAt(frames_.back(), rows[level])));
            }
            descendInto(childAt(frames_.back(), rows.back()));
        }
        while (!frames_.empty()) {
            Frame& top = frames_.back();
            if (top.next >= top.count) {
                frames_.pop_back();
                continue;
            }
            const Child child = childAt(top, top.next++);
            if (child.text->find(needle_) != std::string::npos) return makeHit();
            descendInto(child);
        }
        return SchemaTree::kNone;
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
        bool madeChildren = true;
        std::int32_t count = 0;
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
        if (!members || child.record == SchemaMembers::kNoRecord || repeatsPath(child.record)) return f;
        f.count = static_cast<std::int32_t>(members->members(child.record).size());
        return f;
    }

    // The cut of the tree at a record already on the path, for a node not made.
    bool repeatsPath(std::int32_t record) const {
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            if (f->made != SchemaTree::kNone) return tree_.recordOnPath(f->made, record);
            if (f->record == record) return true;
        }
        return false;
    }

    void descendInto(const Child& child) {
        if (!child.schema && !leadsToNeedle(child)) return;
        Frame f = frameOf(child);
        if (f.count > 0) frames_.push_back(f);
    }

    // Nodes without member lists (added one by one) are walked as they are.
    bool leadsToNeedle(const Child& child) {
        const SchemaMembers* members = tree_.members(child.source);
        if (!members || child.record == SchemaMembers::kNoRecord) return true;
        auto it = leads_.find(child.source);
        if (it == leads_.end()) it = leads_.emplace(child.source, members->leadingTo(needle_)).first;
        return it->second[static_cast<std::size_t>(child.record)];
    }

    std::int32_t makeHit() {
        std::vector<std::int32_t> rows;
        rows.reserve(frames_.size());
        for (const Frame& f : frames_) rows.push_back(f.next - 1);
        return tree_.makePath(rows);
    }

    SchemaTree& tree_;
    const std::string& needle_;
    std::vector<Frame> frames_;
    std::unordered_map<std::int32_t, std::vector<bool>> leads_;
};

}  // namespace

std::int32_t findNodeText(SchemaTree& tree, std::int32_t after, const std::string& needle) {
    return Finder(tree, needle).next(after);
}

}  // namespace qm::browse
