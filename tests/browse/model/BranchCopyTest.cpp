// Copying a branch of the schema tree into another tree.

#include "browse/model/BranchCopy.h"
#include "browse/model/SchemaMembers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

// S: E1 (M1 (M3), M2), E2
struct SampleTree {
    // Keys are all distinct. Node numbers come in add order: 0 S, 1 E1, 2 M1, 3 M3, 4 M2, 5 E2.
    SampleTree() {
        s = tree.add(SchemaTree::kNone, TreeNodeKind::Schema, "S", "S**1");
        e1 = tree.add(s, TreeNodeKind::EntryRecord, "E1", "S**2");
        m1 = tree.add(e1, TreeNodeKind::MemberRecord, "M1", "S**3");
        tree.add(m1, TreeNodeKind::MemberRecord, "M3", "S**4");
        tree.add(e1, TreeNodeKind::MemberRecord, "M2", "S**5");
        tree.add(s, TreeNodeKind::EntryRecord, "E2", "S**6");
    }
    SchemaTree tree;
    std::int32_t s, e1, m1;
};

// Each node as depth, text and "+" when expanded, in pre-order.
std::vector<std::string> outline(const SchemaTree& tree) {
    std::vector<std::string> lines;
    const std::function<void(std::int32_t)> walk = [&](std::int32_t n) {
        lines.push_back(std::to_string(tree.depth(n)) + tree[n].text + (tree[n].expanded ? "+" : ""));
        for (std::int32_t c : tree[n].children) walk(c);
    };
    for (std::int32_t r : tree.roots()) walk(r);
    return lines;
}

TEST(BranchCopyTest, CopiesTheNodeAndItsDescendantsInOrderAndExpanded) {
    SampleTree sample;
    SchemaTree target;
    EXPECT_TRUE(CopyTreeBranch(sample.tree, sample.e1, target, SchemaTree::kNone));
    // Nodes that received children are expanded and leaves are not. Keys and kinds come over from
    // the source, so M1 keeps "S**3".
    EXPECT_THAT(outline(target), ElementsAre("1E1+", "2M1+", "3M3", "2M2"));
    EXPECT_EQ(target[1].key, "S**3");
    EXPECT_EQ(target[1].kind, TreeNodeKind::MemberRecord);

    SchemaTree whole;
    EXPECT_TRUE(CopyTreeBranch(sample.tree, sample.s, whole, SchemaTree::kNone));
    EXPECT_EQ(whole.size(), sample.tree.size());
    EXPECT_EQ(whole[0].kind, TreeNodeKind::Schema);
}

TEST(BranchCopyTest, ATakenKeyUndoesTheWholeCopyAndKeepsWhatWasThere) {
    SampleTree sample;
    SchemaTree target;
    // OLD already holds M3's key. The copy fails at M3 after E1 and M1 are in, and removes both
    // again.
    const std::int32_t before = target.add(SchemaTree::kNone, TreeNodeKind::Schema, "OLD", "S**4");
    EXPECT_FALSE(CopyTreeBranch(sample.tree, sample.e1, target, SchemaTree::kNone));
    EXPECT_THAT(outline(target), ElementsAre("1OLD"));
    // The keys the failed copy added are free again.
    EXPECT_NO_THROW(target.add(before, TreeNodeKind::MemberRecord, "M1", "S**3"));
}

TEST(BranchCopyTest, CopiesUnderATargetParent) {
    SampleTree sample;
    SchemaTree target;
    const std::int32_t parent = target.add(SchemaTree::kNone, TreeNodeKind::Schema, "T", "T**1");
    EXPECT_TRUE(CopyTreeBranch(sample.tree, sample.m1, target, parent));
    // The target parent gets expanded when the copied branch goes under it.
    EXPECT_THAT(outline(target), ElementsAre("1T+", "2M1+", "3M3"));
}

TEST(BranchCopyTest, ACopyOfListedMembersMakesTheRestInTheTargetAndCutsWhereTheSourceDoes) {
    // S: E1 (A (B (A))); A and B list each other.
    auto members = std::make_shared<SchemaMembers>();
    // E1 lists A, A lists B and B lists A, so the member links form a cycle.
    members->addRecord("E1", "A");
    members->addRecord("A", "B");
    members->addRecord("B", "A");
    members->linkMembers();
    SchemaTree source;
    const std::int32_t lists = source.addSource("S", members);
    const std::int32_t s = source.add(SchemaTree::kNone, TreeNodeKind::Schema, "S", "S**0");
    // E1 is built from the member lists rather than added with children. makePath then reaches B
    // through E1 and A, and B's own children are not made.
    const std::int32_t e1 = source.addRecordNode(s, TreeNodeKind::EntryRecord, "E1", lists, members->find("E1"));
    const std::int32_t b = source.makePath({0, 0, 0, 0});
    ASSERT_EQ(source[b].text, "B");
    ASSERT_FALSE(source[b].childrenMade);
    const std::int32_t sourceSize = source.size();

    SchemaTree target;
    EXPECT_TRUE(CopyTreeBranch(source, e1, target, SchemaTree::kNone));
    // Copying does not grow the source tree.
    EXPECT_EQ(source.size(), sourceSize);
    // What the source made keeps its keys; B's child is made in the copy.
    EXPECT_THAT(outline(target), ElementsAre("1E1+", "2A+", "3B"));
    EXPECT_EQ(target[2].key, source[b].key);
    EXPECT_FALSE(target[2].childrenMade);

    SchemaTree fromB;
    // Copying from B makes A under it in the copy, but A gets no children, so the copy cuts the
    // cycle at the same place the source does.
    EXPECT_TRUE(CopyTreeBranch(source, b, fromB, SchemaTree::kNone));
    EXPECT_THAT(outline(fromB), ElementsAre("1B+", "2A"));
    EXPECT_FALSE(fromB.hasChildren(1));  // A lies above B in the source
}

}  // namespace
