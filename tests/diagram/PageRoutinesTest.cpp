// The page routines of a drawing: record shapes from the member lists,
// their cards, set connectors, index callouts and the page's dressing.

#include "DrawingRunFixture.h"

#include "draw/model/Characters.h"
#include "draw/model/Document.h"
#include "diagram/IndexAnnotations.h"
#include "draw/model/Master.h"
#include "diagram/PageDressing.h"
#include "diagram/RecordShapeText.h"
#include "diagram/RecordShapes.h"
#include "diagram/SetConnectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

using namespace qm::draw;
using qm::draw::test::DrawingRunFixture;

namespace {

// Adds nothing of its own: ctx, page, state, db, ui, doc, statusTexts and the helpers all come
// from DrawingRunFixture.
class PageRoutinesTest : public ::testing::Test, public DrawingRunFixture {};

// Runs without the fixture, since DrawnNames needs no database or page.
TEST(DrawnNamesTest, NamesCompareTrimmedAndWithoutLetterCase) {
    DrawnNames names;
    EXPECT_FALSE(names.contains("EMPLOYEE"));
    // The name is recorded with blanks around it; each lookup below matches after trimming both
    // sides and ignoring case.
    names.record("  EMPLOYEE ");
    struct Case { const char* name; bool drawn; };
    for (const Case& c : {Case{"EMPLOYEE", true}, Case{" EMPLOYEE  ", true}, Case{"employee", true},
                          Case{"EMPLOYEE2", false}})
        EXPECT_EQ(names.contains(c.name), c.drawn) << c.name;
    // Only one name was recorded, so the lookups add nothing to the count.
    EXPECT_EQ(names.count(), 1);
}

TEST_F(PageRoutinesTest, TreeWalkDrawsEveryRecordOnceAndEndsAtCycles) {
    // DEPT's list holds an empty entry and MISSING, which exists only in schema OTHER; neither may
    // become a shape.
    addRecord("EMPSCHM", "DEPT", "EMPLOYEE,OFFICE,,MISSING");
    // EMPLOYEE leads back to DEPT and OFFICE lists itself, so the walk must stop at names already
    // drawn or it would never end.
    addRecord("EMPSCHM", "EMPLOYEE", "OFFICE,DEPT");  // back to its owner
    addRecord("EMPSCHM", "OFFICE", "OFFICE");         // its own member
    addRecord("OTHER", "MISSING");                    // another schema's record
    DrawRecordTree(ctx, page, "DEPT");
    // Shapes come in walk order, one per distinct record of EMPSCHM.
    EXPECT_EQ(shapeNames(), (std::vector<std::string>{"DEPT", "EMPLOYEE", "OFFICE"}));
    EXPECT_EQ(state.shapeIds.size(), 3u);
    EXPECT_EQ(state.drawn.count(), 3);
    for (const auto& s : page.shapes()) {
        EXPECT_EQ(s->master()->name(), "Process");
        // Every card is placed with PinX from 0 up to, but not including, 10 internal units.
        EXPECT_GE(s->cell("PinX").resultIU(), 0);
        EXPECT_LT(s->cell("PinX").resultIU(), 10);
    }
    // A second entry record reaching drawn records adds nothing.
    DrawRecordTree(ctx, page, "employee");
    EXPECT_EQ(page.count(), 3);
}

TEST_F(PageRoutinesTest, TreeWalkGoesThroughSharedMembersOnce) {
    // Twenty levels of two records, each owning both records of the next
    // level: walking shared members again would take about a million walks.
    constexpr int kLevels = 20;
    // For example, name(3, 'B') gives "L3B".
    auto name = [](int level, char side) { return "L" + std::to_string(level) + side; };
    for (int level = 0; level < kLevels; ++level) {
        // The last level, 19, owns nothing, so its records get a default Param instead of a member
        // list.
        const std::string next = level + 1 < kLevels ? name(level + 1, 'A') + "," + name(level + 1, 'B') : "";
        for (char side : {'A', 'B'}) addRecord("EMPSCHM", name(level, side), next.empty() ? qm::db::Param{} : next);
    }
    // Counts calls to ctx.yield as a measure of how many steps the walk takes.
    int yields = 0;
    ctx.yield = [&] { ++yields; };
    DrawRecordTree(ctx, page, name(0, 'A'));
    // 2 * 20 - 1 = 39 shapes: L0A plus both records of each of the nineteen levels below it. L0B
    // is owned by nothing, so the walk from L0A never reaches it.
    EXPECT_EQ(page.count(), 2 * kLevels - 1);
    // Fewer than 1000 yields: the work grows with the levels, not with the 2^20 paths through
    // them.
    EXPECT_LT(yields, 50 * kLevels);
}

TEST_F(PageRoutinesTest, RecordShapeCarriesItsCardColourLinkCommentAndDuration) {
    // The name is stored with blanks around it, the comment contains double quotes and the
    // duration is stored as text.
    db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, Hyperlink, comments, duration) "
               "VALUES ('EMPSCHM', ' JOB ', 'Record', 'http://example.org/job', 'say \"hi\"', '12.5')");
    settings.savediagramcolor("True");
    state.shapeColour = "RGB(200,210,220)";
    DrawRecordShape(ctx, page, "EMPSCHM", " JOB ");
    ASSERT_EQ(page.count(), 1);
    Shape& s = page.item(1);
    // The shape's name is trimmed, but state.shapeIds is keyed by the name as passed, blanks
    // included.
    EXPECT_EQ(s.name(), "JOB");
    EXPECT_EQ(state.shapeIds.at(" JOB "), s.id());
    const std::string rule(52, '-');
    // The card text is the name line, a 52-dash rule, a row of field separators, a rule, a single
    // separator, a rule and a closing blank line.
    EXPECT_EQ(s.text(), " JOB \n" + rule + "\n  |   |   |  \n" + rule + "\n  |  \n" + rule + "\n ");
    // With colouring set to "True", state.shapeColour becomes the formula of cell (1,3,0).
    EXPECT_EQ(s.cellSRC(1, 3, 0).formula(), "RGB(200,210,220)");
    ASSERT_EQ(s.hyperlinks().size(), 1u);
    EXPECT_EQ(s.hyperlinks()[0].address, "http://example.org/job");
    EXPECT_EQ(s.hyperlinks()[0].description, "");
    // The comment becomes a quoted formula with its inner quotes doubled.
    EXPECT_EQ(s.cellSRC(1, 17, 16).formula(), "\"say \"\"hi\"\"\"");
    EXPECT_DOUBLE_EQ(s.cell("Prop.Duration").result(kUnitNumber), 12.5);
    // The colour text is also kept in Prop.Resources.
    EXPECT_EQ(s.cell("Prop.Resources").value().text, "RGB(200,210,220)");
    EXPECT_DOUBLE_EQ(s.cell("Char.Size").result(kUnitPoints), 6);
    EXPECT_TRUE(s.cell("Height").guarded());

    // Colouring is on only for exactly "True"; a drawn name is not drawn again.
    settings.savediagramcolor("true");
    addRecord("EMPSCHM", "DEPT");
    DrawRecordShape(ctx, page, "EMPSCHM", "DEPT");
    // "DEPT " with a trailing blank is the same drawn name, so the page keeps two shapes.
    DrawRecordShape(ctx, page, "EMPSCHM", "DEPT ");
    ASSERT_EQ(page.count(), 2);
    EXPECT_NE(page.item(2).cellSRC(1, 3, 0).formula(), "RGB(200,210,220)");
    // DEPT has no duration stored, so Prop.Duration reads 0.
    EXPECT_DOUBLE_EQ(page.item(2).cell("Prop.Duration").result(kUnitNumber), 0);
}

TEST_F(PageRoutinesTest, ConnectorsJoinDrawnRecordsWithTheirSetOfThisSchema) {
    addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
    addRecord("EMPSCHM", "EMPLOYEE");
    // The set name is stored padded; the label below shows it trimmed.
    addSet("EMPSCHM", "DEPT", "EMPLOYEE", " DEPT-EMPLOYEE ", "NEXT PRIOR OWNER");
    // NOT-DRAWN has no card and FOREIGN-SET belongs to schema OTHER, so neither adds a connector
    // and the page holds three shapes.
    addSet("EMPSCHM", "DEPT", "NOT-DRAWN", "DEPT-NOTHING", "NEXT");
    addSet("OTHER", "DEPT", "EMPLOYEE", "FOREIGN-SET", "NEXT");
    DrawRecordTree(ctx, page, "DEPT");
    ConnectRecordShapes(ctx, page);
    EXPECT_EQ(statusTexts.front(), "Connecting shapes..");
    ASSERT_EQ(page.count(), 3);
    // The connector was added last but is item 1, because it is sent behind the cards.
    Shape& connector = page.item(1);  // sent to the back
    EXPECT_EQ(connector.master()->name(), "Dynamic connector");
    // The label is the trimmed set name, CRLF, then the linkage.
    EXPECT_EQ(connector.text(), "DEPT-EMPLOYEE\r\nNEXT PRIOR OWNER");
    // The begin end is glued to the owner's card and the end to the member's.
    EXPECT_EQ(page.connectOf(connector, true)->toShape, state.shapeIds.at("DEPT"));
    EXPECT_EQ(page.connectOf(connector, false)->toShape, state.shapeIds.at("EMPLOYEE"));
    EXPECT_EQ(connector.cell("LineColor").formula().rfind("RGB(", 0), 0u);

    FormatConnectorTexts(page, ui);
    const ShapeText& label = connector.shapeText();
    const CharFormat& setName = label.charRows()[label.charRowOf().front()];
    const CharFormat& linkage = label.charRows()[label.charRowOf().back()];
    // The set name gets colour 2 and style 1; the linkage gets colour 4 in Times New Roman.
    EXPECT_EQ(connector.evaluate(setName.color).number, 2);
    EXPECT_EQ(connector.evaluate(setName.style).number, 1);
    EXPECT_EQ(connector.evaluate(linkage.color).number, 4);
    EXPECT_EQ(doc.fontById(static_cast<int>(connector.evaluate(linkage.font).number))->name, "Times New Roman");

    // A label of blanks names the two shapes instead.
    ConnectShapePair(page.itemFromID(state.shapeIds.at("DEPT")), page.itemFromID(state.shapeIds.at("EMPLOYEE")),
                     "   ", random, ui);
    EXPECT_EQ(page.item(1).text(), "DEPT-EMPLOYEE");
    // Falling back to the shape names shows no message box.
    EXPECT_TRUE(ui.boxes().empty());
}

// A label is the set's name over the member's options; an index set's
// options begin with an empty field, which leaves no empty line under the name.
TEST_F(PageRoutinesTest, ASetsLabelHasNoEmptyLineUnderItsName) {
    // Each case lists the member, its stored linkage and the expected label. The second linkage
    // begins with CRLF (an empty first field), and its label drops that empty line.
    const std::vector<std::array<std::string, 3>> cases{
        {"EMPLOYEE", "NEXT 1 PRIOR 2\r\nOWNER 3 MANDATORY AUTO", "DEPT-EMPLOYEE\r\nNEXT 1 PRIOR 2\r\nOWNER 3 MANDATORY AUTO"},
        {"OFFICE", "\r\nOWNER 2 MANDATORY AUTO SORTED", "DEPT-OFFICE\r\nOWNER 2 MANDATORY AUTO SORTED"},
    };
    addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
    for (const auto& [member, linkage, label] : cases) {
        addRecord("EMPSCHM", member);
        addSet("EMPSCHM", "DEPT", member, "DEPT-" + member, linkage);
    }
    // The shapes are drawn one by one, not by a tree walk, so OFFICE gets a card even though
    // DEPT's list names only EMPLOYEE.
    DrawRecordShape(ctx, page, "EMPSCHM", "DEPT");
    for (const auto& c : cases) DrawRecordShape(ctx, page, "EMPSCHM", c[0]);
    ConnectRecordShapes(ctx, page);
    std::vector<std::string> labels;
    for (int i = 1; i <= page.count(); ++i)
        if (page.item(i).master() && page.item(i).master()->name() == "Dynamic connector") labels.push_back(page.item(i).text());
    // Sorted, because the test does not check the order of connectors on the page.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{cases[0][2], cases[1][2]}));
}

TEST_F(PageRoutinesTest, IndexCalloutsListTheirKeysAndAreDrawnOnce) {
    addRecord("EMPSCHM", "EMPLOYEE");
    // The same index goes in twice for EMPLOYEE and once for a record with no card; sortkey2 is
    // left out.
    const char* insert =
        "INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1, sortkey3, sortoption) "
        "VALUES (?, 'EMP-NAME-NDX', ?, ' EMP-ID ', 'ASC', 'NAME', 'DN')";
    db.execute(insert, {std::string("EMPSCHM"), std::string("EMPLOYEE")});
    db.execute(insert, {std::string("EMPSCHM"), std::string("EMPLOYEE")});
    db.execute(insert, {std::string("EMPSCHM"), std::string("NOT-DRAWN")});
    const qm::db::Result rows = db.query("SELECT * FROM Index_Details ORDER BY rowid");
    // CRLF-separated: the index name, the trimmed first key with its order, "NAME " (the third key
    // with no order after its blank) and the sort option.
    EXPECT_EQ(AnnotationTextOf(rows.front()), "EMP-NAME-NDX\r\nEMP-ID ASC\r\nNAME \r\nDN");

    DrawRecordTree(ctx, page, "EMPLOYEE");
    AnnotateIndexes(ctx, page);
    // One callout only: the duplicate row is drawn once, and NOT-DRAWN has no card to annotate.
    ASSERT_EQ(page.count(), 2);
    Shape& callout = page.item(2);
    EXPECT_EQ(callout.text(), AnnotationTextOf(rows.front()));
    EXPECT_DOUBLE_EQ(callout.cell("Width").resultIU(), 2);
    // The callout's begin end is glued to the EMPLOYEE card, item 1.
    EXPECT_EQ(page.connectOf(callout, true)->toShape, page.item(1).id());
    ASSERT_EQ(callout.tabRows().size(), 1u);
    EXPECT_EQ(callout.tabRows()[0].rowType, 150);
    // The record without a card is still announced on the status line, and it comes last.
    EXPECT_EQ(statusTexts.back(), "Annotating shape NOT-DRAWN");

    // An index whose text is a record's name is drawn all the same.
    db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step) VALUES ('EMPSCHM', 'EMPLOYEE', 'EMPLOYEE')");
    AnnotateIndexes(ctx, page);
    ASSERT_EQ(page.count(), 3);
    EXPECT_EQ(page.item(3).text(), "EMPLOYEE");
}

TEST_F(PageRoutinesTest, DressingPutsBackgroundAndTitleOnALockedLayerAndOneFontSize) {
    addRecord("EMPSCHM", "EMPLOYEE");
    DrawRecordTree(ctx, page, "EMPLOYEE");
    FormatPageBackgroundAndTitle(ctx, page, "EMPSCHM");
    ASSERT_EQ(page.layers().size(), 1u);
    Layer& layer = *page.layers()[0];
    EXPECT_EQ(layer.name(), "Background Design");
    EXPECT_TRUE(layer.locked());
    ASSERT_EQ(page.count(), 3);
    // The background is item 1, behind everything; the EMPLOYEE card is item 2 and the title is
    // item 3.
    EXPECT_EQ(page.item(1).master()->name(), "Background none");  // behind everything
    Shape& title = page.item(3);
    EXPECT_EQ(title.text(), "EMPSCHM");
    EXPECT_EQ(title.cellSRC(1, 1, 0).formula(), "Width * 0.2 + 0.625 + 0.25 in");
    // Its place follows from its size: the whole block stands on the page, none of its frame cut at the edge.
    const double left = title.cell("PinX").resultIU() - title.cell("LocPinX").resultIU();
    const double top = title.cell("PinY").resultIU() - title.cell("LocPinY").resultIU() + title.cell("Height").resultIU();
    EXPECT_GE(left, 0);
    EXPECT_LE(top, page.pageSheet().valueOf("PageHeight").number);
    EXPECT_EQ(statusTexts.back(), "Formating Page EMPSCHM");
    EXPECT_EQ(doc.findMaster("Background none")->shape().cell("EventDrop").formula(), "\"\"");

    // Every shape, the background and title included, ends up at 6 points.
    FontChange(page);
    for (const auto& s : page.shapes()) EXPECT_DOUBLE_EQ(s->cell("Char.Size").result(kUnitPoints), 6);

    // A background the stencil lacks is left out and logged; the layer and title still come.
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue2) VALUES ('visiobackground', 'Nowhere')");
    // A new document, so that this page starts with no shapes from the page above.
    Application other{measurer};
    Page& bare = other.documents().add(kFlowchartTemplate).page(1);
    // Setting ctx.log sends the note about the missing background to the process log.
    ctx.log = &log;
    FormatPageBackgroundAndTitle(ctx, bare, "X");
    ASSERT_EQ(bare.layers().size(), 1u);
    EXPECT_TRUE(bare.layers()[0]->locked());
    // Only the title is added; no background shape is added.
    ASSERT_EQ(bare.count(), 1);
    EXPECT_EQ(bare.item(1).text(), "X");
    std::ifstream processLog(log.processLogPath());
    const std::string logged{std::istreambuf_iterator<char>(processLog), {}};
    EXPECT_NE(logged.find("The background was left out"), std::string::npos);
}

TEST_F(PageRoutinesTest, ArrangingLaysThePageOutAroundTheDrawing) {
    addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
    addRecord("EMPSCHM", "EMPLOYEE");
    addSet("EMPSCHM", "DEPT", "EMPLOYEE", "DEPT-EMPLOYEE", "NEXT");
    DrawRecordTree(ctx, page, "DEPT");
    ConnectRecordShapes(ctx, page);
    FormatPageBackgroundAndTitle(ctx, page, "EMPSCHM");
    // The layout style is given through a lambda, here style 4.
    ctx.layoutStyle = [] { return std::int16_t{4}; };
    ArrangePage(ctx, page);
    // After arranging, the page sheet's cell (1,24,8) reads 1.
    EXPECT_EQ(page.pageSheet().cellSRC(1, 24, 8).resultIU(), 1);
    Shape& dept = page.itemFromID(state.shapeIds.at("DEPT"));
    Shape& employee = page.itemFromID(state.shapeIds.at("EMPLOYEE"));
    // The owner is placed above its member and below the top of the page.
    EXPECT_GT(dept.cell("PinY").resultIU(), employee.cell("PinY").resultIU());  // owner above member
    EXPECT_LT(dept.cell("PinY").resultIU(), page.pageSheet().valueOf("PageHeight").number);
}

}  // namespace
