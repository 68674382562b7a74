/*
 * Builds the sample drawing that the rendering tests save and read back. Each record card is a
 * Process shape whose text is built run by run, with its size driven by that text. Connectors join
 * the cards end to end, and an annotation's leader is glued to the owner card. dressPage comes
 * last: it adds an edited world background and a title block to a layer, then locks that layer.
 */
#include "SampleDrawing.h"

#include "draw/model/BuiltInLibrary.h"
#include "draw/model/FormulaText.h"

namespace qm::draw::test {

namespace {

// One text run: its text plus the colour, style and size property values given to it.
struct Run {
    std::string text;
    int colour, style, size;
};

void appendRun(Characters& chars, const Run& run) {
    // Moving the range's begin to its end leaves an empty range at the end. setText therefore
    // appends, and the properties that follow touch only the new run.
    chars.setBegin(chars.end());
    chars.setText(run.text);
    chars.setCharProps(kCharColor, run.colour);
    chars.setCharProps(kCharStyle, run.style);
    chars.setCharProps(kCharSize, run.size);
}

}  // namespace

void writeRecordCard(Shape& shape, const std::string& recordName, const std::string& areaName) {
    // A line of 52 dashes separates the card's rows.
    const std::string rule(52, '-');
    const std::string sep = " | ";
    Characters chars = shape.characters();
    const Run runs[] = {
        {recordName, 2, 1, 10}, {"\n" + rule, 0, 1, 8}, {"\n4001", 4, 1, 8}, {sep, 0, 1, 8},
        {"F", 4, 1, 8},         {sep, 0, 1, 8},         {"120", 4, 1, 8},    {sep, 0, 1, 8},
        {"CALC", 4, 1, 8},      {"\n" + rule, 0, 1, 8}, {"\nEMP-ID | DN", 4, 1, 8},
        {"\n" + rule, 0, 1, 8}, {"\n" + areaName, 4, 1, 8},
    };
    for (const auto& run : runs) appendRun(chars, run);
    chars.setCharProps(kCharFont, chars.document().font("Times New Roman").id);
}

Shape& dropRecord(Page& page, const std::string& name, const std::string& area, double x, double y) {
    Document& flow = page.document().application().documents().openEx(kFlowchartStencil, 6);
    Shape& shape = page.drop(flow.master("Process"), x, y);
    writeRecordCard(shape, name, area);
    shape.setName(name);
    // Height depends on Width and Width on the text, so the card grows to fit its text. Guard
    // keeps these formulas in place.
    shape.cell("Height").setFormula("Guard(TextHeight(TheText, Width))");
    shape.cell("width").setFormula("Guard(TextWidth(TheText))");
    return shape;
}

Shape& glueConnector(Page& page, Shape& from, Shape& to) {
    Document& flow = page.document().application().documents().openEx(kFlowchartStencil, 6);
    Shape& connector = page.drop(flow.master("Dynamic Connector"), 0.5, 0.5);
    // The connector's begin goes to from's pin and its end to to's pin.
    connector.cellSRC(1, 4, 0).glueTo(from.cellSRC(1, 1, 0));
    connector.cellSRC(1, 4, 2).glueTo(to.cellSRC(1, 1, 0));
    return connector;
}

void dressPage(Page& page, const std::string& titleText) {
    Application& app = page.document().application();
    Document& doc = page.document();
    Document& backgrounds = app.documents().openEx(kBackgroundsStencil, 6);
    Master& bgMaster = doc.drop(backgrounds.master("Background world"), 0, 0);
    Master& edit = bgMaster.open();
    // The edit copy's EventDrop is set to an empty quoted string. close() then writes the change
    // back into the document master before it is dropped.
    edit.shapeItem(1).cellSRC(1, 5, 4).setFormulaU(QuoteFormulaString(""));
    edit.close();
    Document& borders = app.documents().openEx(kBordersStencil, 6);
    Layer& layer = page.addLayer("Background Design");
    Shape& background = page.drop(bgMaster, 0, 0);
    // The background goes to the back, beneath every shape already on the page.
    background.sendToBack();
    layer.add(background, 0);
    Shape& block = page.drop(borders.master("Title block deco"), 0, 0);
    block.setText(titleText);
    layer.add(block, 0);
    // These formulas tie the title block's position to its own width and to the page height.
    block.cellSRC(1, 1, 0).setFormulaU("Width * 0.2 + 0.625 + 0.25 in");
    block.cellSRC(1, 1, 1).setFormulaU("ThePage!PageHeight-Height * 0.1 - 0.125 - 0.25 in");
    // The layer is locked only after both shapes are on it.
    layer.cellsC(7).setFormulaU("TRUE");
    block.cell("Char.Size").setFormula("=6 pt.");
}

Document& buildSampleDrawing(Application& app) {
    app.setAlertResponse(1);
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);

    Shape& owner = dropRecord(page, "EMPLOYEE", "EMP-AREA", 2, 8);
    owner.cell("Char.Size").setFormula("=6 pt.");
    owner.cellSRC(1, 3, 0).setFormulaU("RGB(200,220,240)");
    owner.cellSRC(1, 17, 16).setFormulaU(QuoteFormulaString("Holds \"all\" staff"));
    owner.cell("Prop.Duration").setResult(12.5, kUnitNumber);
    owner.cell("Prop.Resources").setFormulaU(QuoteFormulaString("RGB(200,220,240)"));
    owner.addHyperlink().address = "https://example.org/employee";

    Shape& member = dropRecord(page, "DEPARTMENT", "DEPT-AREA", 5, 4);

    Shape& connector = glueConnector(page, owner, member);
    connector.setText("EMP-DEPT\r\nNEXT PRIOR OWNER");
    connector.cell("Char.Size").setFormula("=6 pt.");
    connector.cell("LineColor").setFormulaU("RGB(20,90,40)");
    // Sending the connector back puts it beneath the two cards it joins.
    connector.sendToBack();

    // The annotation starts on the owner's pin before its leader is glued to it.
    Shape& note = page.drop(flow.master("ANNOTATION"), owner.cellSRC(1, 1, 0).resultIU(),
                            owner.cellSRC(1, 1, 1).resultIU());
    note.cellSRC(1, 1, 2).setResultIU(2);
    note.cellSRC(1, 1, 3).setResultIU(2);
    note.setText("EMP-NDX\r\nEMP-ID ASCENDING");
    note.setRowType(5, 0, 150);
    note.cellSRC(5, 0, 0).setResultIU(1);
    note.cellSRC(5, 0, 1).setResultIU(0.8);
    note.cellSRC(1, 4, 0).glueTo(owner.cellSRC(1, 1, 0));

    // dressPage runs last, so its background goes behind everything dropped before it.
    dressPage(page, "EMPDEMO");
    return doc;
}

}  // namespace qm::draw::test
