// The hover's decision for the three windows, row by row.

#include "browse/model/HoverDecision.h"

#include <gtest/gtest.h>

using namespace qm::browse;

namespace {

// The step as one line: what is hidden, what is shown where, the preview,
// and the last node afterwards.
std::string describe(const HoverStep& s) {
    std::string d;
    if (s.hideRecordPopup) d += "hide record; ";
    if (s.hideSchemaPopup) d += "hide schema; ";
    if (s.show != HoverStep::Popup::None)
        d += std::string(s.show == HoverStep::Popup::Record ? "record" : "schema") + " +" +
             std::to_string(s.offsetX) + "+" + std::to_string(s.offsetY) + "; ";
    if (s.preview) d += s.previewEveryTime ? "preview always; " : "preview; ";
    if (s.setCurrentSchema) d += "current schema; ";
    return d + "last " + s.last.schema + "/" + s.last.text;
}

constexpr auto Schema = TreeNodeKind::Schema;
constexpr auto Member = TreeNodeKind::MemberRecord;
constexpr auto Tree = HoverVariant::SchemaTree;
constexpr auto Enlarged = HoverVariant::EnlargedTree;
constexpr auto Isolation = HoverVariant::Isolation;

struct Row {
    HoverVariant variant;
    std::optional<HoveredNode> node;
    LastHovered last;
    const char* expected;
};

TEST(HoverDecisionTest, EveryRow) {
    const Row rows[] = {
        // Off every node: the record pop-up goes and the last node is forgotten.
        {Tree, std::nullopt, {"S", "A"}, "hide record; last /"},
        {Isolation, std::nullopt, {"S", "A"}, "hide record; last /"},
        // A blank text: only the isolation window forgets the last node.
        {Tree, HoveredNode{Member, "S", "  "}, {"S", "A"}, "hide record; last S/A"},
        {Isolation, HoveredNode{Member, "S", ""}, {"S", "A"}, "hide record; last /"},
        // The same node again does nothing; the same name in another schema
        // is another node.
        {Tree, HoveredNode{Member, "S", "A"}, {"S", "A"}, "last S/A"},
        {Tree, HoveredNode{Member, "T", "A"}, {"S", "A"},
         "hide schema; record +1000+1000; preview; current schema; last T/A"},
        // Schema nodes by their kind: a record named like its schema is a record.
        {Tree, HoveredNode{Schema, "S", "S"}, {}, "hide record; schema +1000+1000; preview; current schema; last S/S"},
        {Tree, HoveredNode{Member, "S", "S"}, {}, "hide schema; record +1000+1000; preview; current schema; last S/S"},
        // The enlarged tree: no schema pop-up, no preview, further across.
        {Enlarged, HoveredNode{Schema, "S", "S"}, {}, "hide record; current schema; last S/S"},
        {Enlarged, HoveredNode{Member, "S", "A"}, {}, "record +3000+1000; current schema; last S/A"},
        // The isolation window: its own offsets, its drawing shown every
        // time, CurrentSchemaName left alone.
        {Isolation, HoveredNode{Schema, "S", "S"}, {}, "hide record; schema +5000+100; preview always; last S/S"},
        {Isolation, HoveredNode{Member, "S", "A"}, {"S", "B"},
         "hide schema; record +5000+100; preview always; last S/A"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(describe(decideHover(row.variant, row.node, row.last)), row.expected)
            << static_cast<int>(row.variant) << " " << (row.node ? row.node->schema + "/" + row.node->text : "none");
}

}  // namespace
