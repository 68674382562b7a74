// The object model: documents, stencils and masters by name, shapes and
// their IDs, cells by number, layers, glue and connects, backgrounds and the
// edit copy of a document master.

#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Characters.h"
#include "draw/model/DrawError.h"
#include "draw/model/FormulaText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm::draw;

namespace {

// The members initialise in declaration order, and each one uses the one before it: the
// application needs the measurer, and the page comes from doc. Reordering the members would bind a
// reference to a member that is not built yet.
class ObjectModelTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
    Application app{measurer};
    // doc is the first document added, so the first test expects to find it at item(1).
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);
    // This opens the flowchart stencil read-only. The tests drop its masters onto page.
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
};

// Documents are numbered from 1. The flowchart template gives exactly one page, 8.5 by 11.
TEST_F(ObjectModelTest, TemplateGivesOneLetterPage) {
    EXPECT_EQ(&app.documents().item(1), &doc);
    EXPECT_EQ(doc.pages().size(), 1u);
    EXPECT_DOUBLE_EQ(page.pageSheet().cell("PageWidth").resultIU(), 8.5);
    EXPECT_DOUBLE_EQ(page.pageSheet().cell("PageHeight").resultIU(), 11);
    // add accepts only a known template name; any other name throws instead of creating an empty
    // document.
    EXPECT_THROW(app.documents().add("Other.vst"), DrawError);
    // Only two documents are open here, so an index past them throws rather than returning null.
    EXPECT_THROW(app.documents().item(9), DrawError);
}

TEST_F(ObjectModelTest, StencilsAndMastersAreFoundWithoutRegardToCase) {
    EXPECT_EQ(app.documents().find("basic flowchart shapes (US UNITS).vss"), &flow);
    // The backgrounds stencil is not open yet, so find returns null. It does not throw.
    EXPECT_EQ(app.documents().find("Backgrounds (US units).vss"), nullptr);
    // Opening a stencil that is already open, under any case of its name, returns the document
    // already open.
    EXPECT_EQ(&app.documents().openEx("BASIC FLOWCHART SHAPES (US units).vss", 6), &flow);
    EXPECT_TRUE(flow.readOnly());
    EXPECT_THROW(app.documents().openEx("Missing.vss", 6), DrawError);

    for (const char* name : {"Process", "DECISION", "terminator", "ANNOTATION", "Dynamic Connector"})
        EXPECT_NO_THROW(flow.master(name)) << name;
    EXPECT_THROW(flow.master("Off-page reference"), DrawError);

    // Dropping a stencil master copies it into the drawing's document. The shape's master keeps
    // the stencil's own spelling, whatever case was used to look it up.
    Shape& connector = page.drop(flow.master("Dynamic Connector"), 0.5, 0.5);
    ASSERT_NE(connector.master(), nullptr);
    EXPECT_EQ(connector.master()->name(), "Dynamic connector");
    EXPECT_EQ(&connector.master()->document(), &doc);
    // A second drop reuses the document's copy of the master.
    Shape& second = page.drop(flow.master("dynamic connector"), 1, 1);
    EXPECT_EQ(second.master(), connector.master());
    // Both drops share one copy, so doc holds a single master.
    EXPECT_EQ(doc.masters().size(), 1u);

    Document& bgs = app.documents().openEx(kBackgroundsStencil, 6);
    // Each name from backgroundNames() must resolve in the backgrounds stencil.
    EXPECT_EQ(bgs.masters().size(), 18u);
    for (const auto& name : backgroundNames()) EXPECT_NO_THROW(bgs.master(name)) << name;
    Document& borders = app.documents().openEx(kBordersStencil, 6);
    EXPECT_NO_THROW(borders.master("Title block deco"));
}

// The drop point lands in cellSRC(1, 1, 0) and (1, 1, 1). Page items are numbered from 1, back to
// front.
TEST_F(ObjectModelTest, ShapesKeepIdsAndNamesAndFailForUnknownIds) {
    Shape& a = page.drop(flow.master("Process"), 1, 2);
    Shape& b = page.drop(flow.master("Process"), 3, 4);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.name(), "Process");
    // The first drop takes the master's bare name. A later drop of the same master is named with
    // its ID appended, for example "Process.2".
    EXPECT_EQ(b.name(), "Process." + std::to_string(b.id()));
    EXPECT_EQ(&page.itemFromID(b.id()), &b);
    EXPECT_THROW(page.itemFromID(999), DrawError);
    // The page holds two shapes, so index 3 is out of range.
    EXPECT_THROW(page.item(3), DrawError);
    EXPECT_DOUBLE_EQ(a.cellSRC(1, 1, 0).resultIU(), 1);
    EXPECT_DOUBLE_EQ(a.cellSRC(1, 1, 1).resultIU(), 2);

    // sendToBack moves b to item 1 and shifts a up to 2.
    b.sendToBack();
    EXPECT_EQ(&page.item(1), &b);
    EXPECT_EQ(&page.item(2), &a);
    // One from the middle goes to the back; the others keep their order.
    Shape& c = page.drop(flow.master("Process"), 5, 6);
    a.sendToBack();
    EXPECT_EQ(&page.item(1), &a);
    EXPECT_EQ(&page.item(2), &b);
    EXPECT_EQ(&page.item(3), &c);

    // setName replaces the default "Process" name.
    a.setName("EMPLOYEE");
    EXPECT_EQ(a.name(), "EMPLOYEE");
    // addHyperlink returns a reference to a new, empty entry, and the caller fills in its fields.
    Hyperlink& link = a.addHyperlink();
    link.address = "https://example.org";
    link.description = "Employee";
    EXPECT_EQ(a.hyperlinks().size(), 1u);
}

// The Process master brings its own custom property cells. They are found by name in any case, and
// an unknown property reports false.
TEST_F(ObjectModelTest, CellsByNameAndNumber) {
    Shape& s = page.drop(flow.master("Process"), 1, 1);
    EXPECT_TRUE(s.cellExists("Prop.Duration"));
    EXPECT_TRUE(s.cellExists("prop.resources"));
    EXPECT_FALSE(s.cellExists("Prop.Owner"));
    s.cell("Prop.Duration").setResult(12.5, kUnitNumber);
    EXPECT_DOUBLE_EQ(s.cell("Prop.Duration").result(kUnitNumber), 12.5);
    // A section, row and cell number reaches the same cell as its name.
    EXPECT_EQ(s.cellSRC(1, 17, 16).name(), "Comment");
    EXPECT_EQ(s.cellSRC(1, 5, 4).name(), "EventDrop");
    EXPECT_EQ(s.cellSRC(1, 22, 4).resultIU(), 1);
    // Row (1, 4) holds the begin and end cells that the glue tests use, so a Process shape has
    // none.
    EXPECT_THROW(s.cellSRC(1, 4, 0), DrawError) << "a 2-D shape has no begin point";
    EXPECT_THROW(s.cell("NoSuchCell"), DrawError);

    // Tab rows exist once their row type is set.
    EXPECT_THROW(s.cellSRC(5, 0, 0), DrawError);
    s.setRowType(5, 0, 150);
    s.cellSRC(5, 0, 0).setResultIU(1);
    s.cellSRC(5, 0, 1).setResultIU(0.8);
    EXPECT_DOUBLE_EQ(s.cellSRC(5, 0, 1).resultIU(), 0.8);
    // setRowType refuses section 3.
    EXPECT_THROW(s.setRowType(3, 0, 1), DrawError);

    // The page's layout row: every cell the layout styles write.
    Sheet& sheet = page.pageSheet();
    // These cells of page row (1, 24) each keep the value written to them. Cell 8 is the one named
    // PlaceStyle.
    for (int cell : {1, 8, 9, 10, 29}) {
        sheet.cellSRC(1, 24, cell).setResultIU(3);
        EXPECT_DOUBLE_EQ(sheet.cellSRC(1, 24, cell).resultIU(), 3) << cell;
    }
    // On this page, 1 in page units reads back as 1 internal unit.
    sheet.cellSRC(1, 24, 8).setResult(1, kUnitPageUnits);
    EXPECT_DOUBLE_EQ(sheet.cell("PlaceStyle").resultIU(), 1);
}

TEST_F(ObjectModelTest, LayersTakeShapesAndLock) {
    Shape& a = page.drop(flow.master("Process"), 1, 1);
    Shape& b = page.drop(flow.master("Process"), 2, 2);
    Layer& layer = page.addLayer("Background Design");
    // Layer names ignore case, so adding "background design" returns the existing layer.
    EXPECT_EQ(&page.addLayer("background design"), &layer);
    // Adding a shape to a layer records that layer's index in the shape's layerIndices.
    layer.add(a, 0);
    EXPECT_EQ(a.layerIndices(), std::vector<int>{layer.index()});
    EXPECT_TRUE(b.layerIndices().empty());
    EXPECT_FALSE(page.onLockedLayer(a));
    // Setting cellsC(7) to TRUE is what makes locked() and onLockedLayer report the lock. The lock
    // affects only shapes on the layer.
    layer.cellsC(7).setFormulaU("TRUE");
    EXPECT_TRUE(layer.locked());
    EXPECT_TRUE(page.onLockedLayer(a));
    EXPECT_FALSE(page.onLockedLayer(b));
    EXPECT_THROW(layer.cellsC(1), DrawError);

    Document& other = app.documents().add(kFlowchartTemplate);
    Shape& elsewhere = other.page(1).drop(flow.master("Process"), 1, 1);
    // A layer takes only shapes from its own document.
    EXPECT_THROW(layer.add(elsewhere, 0), DrawError);
}

TEST_F(ObjectModelTest, GlueIsRecordedAndFollowsTheShapes) {
    Shape& owner = page.drop(flow.master("Process"), 2, 2);
    Shape& member = page.drop(flow.master("Process"), 6, 2);
    Shape& c = page.drop(flow.master("Dynamic Connector"), 0.5, 0.5);
    // The connector's (1, 4, 0) is BeginX and its (1, 4, 2) is EndX. Each glue adds one connect,
    // in order, naming the connector's cell and the target shape's ID.
    c.cellSRC(1, 4, 0).glueTo(owner.cellSRC(1, 1, 0));
    c.cellSRC(1, 4, 2).glueTo(member.cellSRC(1, 1, 0));
    ASSERT_EQ(page.connects().size(), 2u);
    EXPECT_EQ(page.connects()[0].fromCell, "BeginX");
    EXPECT_EQ(page.connects()[0].toShape, owner.id());
    EXPECT_EQ(page.connects()[1].fromCell, "EndX");
    EXPECT_EQ(page.connects()[1].toShape, member.id());
    // Process is 1 in wide: the line runs between the facing edges.
    EXPECT_DOUBLE_EQ(c.cell("BeginX").resultIU(), 2.5);
    EXPECT_DOUBLE_EQ(c.cell("EndX").resultIU(), 5.5);
    EXPECT_DOUBLE_EQ(c.cell("BeginY").resultIU(), 2);
    EXPECT_DOUBLE_EQ(c.cell("PinX").resultIU(), 4);

    member.cell("PinX").setResultIU(2);
    member.cell("PinY").setResultIU(6);
    // Member moved to (2, 6) stacks it above owner, so the ends move to the top and bottom edges.
    // A Process is 0.75 high, which gives 2 + 0.375 and 6 - 0.375, with EndX at member's centre.
    EXPECT_DOUBLE_EQ(c.cell("BeginY").resultIU(), 2.375);
    EXPECT_DOUBLE_EQ(c.cell("EndY").resultIU(), 5.625);
    EXPECT_DOUBLE_EQ(c.cell("EndX").resultIU(), 2);

    // Regluing an end replaces its connection; a shape may be glued to itself.
    c.cellSRC(1, 4, 2).glueTo(owner.cellSRC(1, 1, 0));
    // The count stays at 2 because regluing the end overwrote its connect at index 1.
    EXPECT_EQ(page.connects().size(), 2u);
    EXPECT_EQ(page.connects()[1].toShape, owner.id());

    // A connect must start from a begin or end cell. A 2-D shape's pin is refused, and so is a
    // connector gluing to its own pin.
    EXPECT_THROW(owner.cellSRC(1, 1, 0).glueTo(member.cellSRC(1, 1, 0)), DrawError);
    EXPECT_THROW(c.cellSRC(1, 4, 0).glueTo(c.cellSRC(1, 1, 0)), DrawError);
}

TEST_F(ObjectModelTest, AnnotationLeaderGluesToItsRecord) {
    Shape& owner = page.drop(flow.master("Process"), 2, 2);
    Shape& note = page.drop(flow.master("ANNOTATION"), 2, 2);
    // The annotation is dropped on owner's pin before its leader is glued.
    note.cellSRC(1, 1, 2).setResultIU(2);
    note.cellSRC(1, 1, 3).setResultIU(2);
    note.cellSRC(1, 4, 0).glueTo(owner.cellSRC(1, 1, 0));
    // While the note overlaps owner, the leader's begin sits on owner's pin at x 2. Once the note
    // moves right to x 6, the begin jumps to owner's right edge, 2 + 0.5.
    EXPECT_DOUBLE_EQ(note.cell("BeginX").resultIU(), 2);
    note.cell("PinX").setResultIU(6);
    EXPECT_DOUBLE_EQ(note.cell("BeginX").resultIU(), 2.5);
    // An annotation has a begin point but no EndX.
    EXPECT_THROW(note.cell("EndX"), DrawError);
}

TEST_F(ObjectModelTest, BackgroundsArePageSizedAndTheirEditCopyWritesBack) {
    Document& bgs = app.documents().openEx(kBackgroundsStencil, 6);
    // Dropping a stencil master on the document copies it in. Dropping it again, under any case,
    // returns the same copy.
    Master& own = doc.drop(bgs.master("Background none"), 0, 0);
    EXPECT_EQ(&doc.drop(bgs.master("BACKGROUND NONE"), 0, 0), &own);
    // open() gives an edit copy. Its changes stay out of own until close() writes them back, so
    // EventDrop reads "0" until then.
    Master& edit = own.open();
    edit.shapeItem(1).cellSRC(1, 5, 4).setFormulaU(QuoteFormulaString(""));
    EXPECT_EQ(own.shape().cell("EventDrop").formula(), "0");
    edit.close();
    EXPECT_EQ(own.shape().cell("EventDrop").formula(), "\"\"");
    // Closing the document master itself, not its edit copy, throws.
    EXPECT_THROW(own.close(), DrawError);

    Shape& bg = page.drop(own, 0, 0);
    // A page-sized background centres on the page: 8.5 / 2 = 4.25. Its height follows PageHeight,
    // so at 20 its PinY becomes 10.
    EXPECT_DOUBLE_EQ(bg.cell("PinX").resultIU(), 4.25);
    EXPECT_DOUBLE_EQ(bg.cell("Height").resultIU(), 11);
    EXPECT_TRUE(bg.geometry().empty()) << "Background none draws nothing";
    page.pageSheet().cell("PageHeight").setResultIU(20);
    EXPECT_DOUBLE_EQ(bg.cell("PinY").resultIU(), 10);

    Shape& world = page.drop(bgs.master("Background world"), 0, 0);
    EXPECT_FALSE(world.geometry().empty());
}

TEST_F(ObjectModelTest, AShapesBoxFollowsItsCellsItsTextAndThePage) {
    // Off a page, a page-sized background is the size of its master's page.
    Document& bgs = app.documents().openEx(kBackgroundsStencil, 6);
    Master& own = doc.drop(bgs.master("Background none"), 0, 0);
    // Off a page, the master's shape spans the 8.5 wide page of the master's own document.
    EXPECT_DOUBLE_EQ(own.shape().box().right, 8.5);
    Shape& bg = page.drop(own, 0, 0);
    EXPECT_DOUBLE_EQ(bg.box().right, 8.5);
    page.pageSheet().cell("PageHeight").setResultIU(20);
    EXPECT_DOUBLE_EQ(bg.box().top, 20);

    Shape& card = page.drop(flow.master("Process"), 2, 2);
    // With Width driven by TextWidth, the box widens with more characters and again with a bigger
    // character size set through characters().
    card.cell("Width").setFormula("Guard(TextWidth(TheText))");
    card.setText("AB");
    const double narrow = card.box().width();
    card.setText("ABCD");
    EXPECT_GT(card.box().width(), narrow);
    Characters chars = card.characters();
    const double before = card.box().width();
    chars.setCharProps(kCharSize, 24);
    EXPECT_GT(card.box().width(), before);
    card.cell("PinX").setResultIU(7);
    EXPECT_DOUBLE_EQ(card.box().centre().x, 7);

    // A connector's box is its glued ends', wherever the cards go.
    Shape& other = page.drop(flow.master("Process"), 7, 6);
    Shape& line = page.drop(flow.master("Dynamic Connector"), 0.5, 0.5);
    line.cellSRC(1, 4, 0).glueTo(card.cellSRC(1, 1, 0));
    line.cellSRC(1, 4, 2).glueTo(other.cellSRC(1, 1, 0));
    const double top = line.box().top;
    other.cell("PinY").setResultIU(9);
    // The connector's box is the span of its glued ends. Moving other's pin from y 6 to 9 raises
    // the box top by the same 3.
    EXPECT_DOUBLE_EQ(line.box().top - top, 3);
}

TEST_F(ObjectModelTest, FontsAreLookedUpByName) {
    EXPECT_EQ(doc.font("Times New Roman").name, "Times New Roman");
    // Font lookup by name ignores case, and the ID it returns leads back to the same font through
    // fontById.
    EXPECT_EQ(doc.font("arial").id, doc.fontById(doc.font("Arial").id)->id);
    EXPECT_THROW(doc.font("No Such Font"), DrawError);
}

}  // namespace
