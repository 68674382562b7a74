// The .vsdx writer: the package reads back with the libvisio tools, every
// XML part is well formed, and a failed save keeps the earlier file.

#include "SampleDrawing.h"
#include "ShellCommand.h"
#include "TestFolder.h"

#include "draw/format/VsdxWriter.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/DrawError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <array>
#include <cstdio>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

using namespace qm::draw;
using qm::test::TempFolder;

namespace {

// Runs the tool with the quoted file as its one argument and keeps only what it prints; the exit
// status is dropped, so tests that need it call runCommand themselves.
std::string runTool(const std::string& tool, const std::filesystem::path& file) {
    return qm::test::runCommand(tool + " " + qm::test::quoted(file)).output;
}

// Maps each zip entry's name to its full bytes. If the archive cannot be opened, the map is empty,
// which the tests read as "not a readable package". Because maps compare both names and contents,
// two packages can be compared part for part.
std::map<std::string, std::string> readPackage(const std::filesystem::path& file) {
    std::map<std::string, std::string> parts;
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!archive) return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
        // The string is sized from the entry's stat so that one read fills it; parts may hold zero
        // bytes.
        std::string content(st.size, '\0');
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        parts[st.name] = content;
    }
    zip_close(archive);
    return parts;
}

class VsdxWriterTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
    // Members are built in declaration order, so measurer exists before app is given it.
    Application app{measurer};
    TempFolder folder;
};

// Saves the sample drawing, then checks that the named parts are present, that every part parses
// as XML, and the shape of page 1. Two external tools then read the package back: one for the
// texts, one for the raw character formatting.
TEST_F(VsdxWriterTest, SampleDrawingReadsBackWithTextsRunsAndWellFormedParts) {
    Document& doc = test::buildSampleDrawing(app);
    auto path = folder / "EMPDEMO.vsdx";
    doc.saveAs(path);
    ASSERT_TRUE(std::filesystem::exists(path));

    auto parts = readPackage(path);
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "visio/document.xml", "visio/pages/pages.xml",
                             "visio/pages/page1.xml", "visio/masters/masters.xml", "visio/windows.xml",
                             "docProps/core.xml", "docProps/app.xml"})
        EXPECT_TRUE(parts.count(name)) << name;
    for (const auto& [name, content] : parts) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string(content.c_str())) << name;
    }
    pugi::xml_document page;
    page.load_string(parts["visio/pages/page1.xml"].c_str());
    // The sample page holds exactly three Connect elements.
    EXPECT_EQ(page.select_nodes("//Connect").size(), 3u);
    auto geometry = page.select_node("//Shape[@NameU='EMPLOYEE']/Section[@N='Geometry']/Row[@T='LineTo']");
    EXPECT_TRUE(geometry) << "record shapes carry their outline";

    std::string text = runTool(VSD2TEXT_PATH, path);
    for (const char* expected : {"EMPLOYEE", "DEPARTMENT", "EMP-AREA", "EMP-DEPT", "NEXT PRIOR OWNER",
                                 "EMP-ID ASCENDING", "EMPDEMO", "CALC"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // The raw dump prints character formatting as fo: properties, so colours, sizes and weight are
    // searched as those strings; only the first 4000 characters are shown on failure.
    std::string raw = runTool(VSD2RAW_PATH, path);
    // Record name red, values blue, rules black; Times New Roman on the area line.
    EXPECT_NE(raw.find("fo:color: #ff0000"), std::string::npos) << raw.substr(0, 4000);
    EXPECT_NE(raw.find("fo:color: #0000ff"), std::string::npos);
    EXPECT_NE(raw.find("fo:color: #000000"), std::string::npos);
    EXPECT_NE(raw.find("Times New Roman"), std::string::npos);
    EXPECT_NE(raw.find("fo:font-size: 6.0000pt"), std::string::npos);
    EXPECT_NE(raw.find("fo:font-size: 8.0000pt"), std::string::npos);
    EXPECT_NE(raw.find("fo:font-weight: bold"), std::string::npos);
}

// Reads the V attribute of the child Cell whose N is name. pugixml returns an empty node for a
// missing cell, so the value then reads as 0.
double cellValue(pugi::xml_node node, const char* name) {
    return node.find_child_by_attribute("Cell", "N", name).attribute("V").as_double();
}

// Same lookup as cellValue but reads the F formula; a missing cell gives "".
std::string cellFormula(pugi::xml_node node, const char* name) {
    return node.find_child_by_attribute("Cell", "N", name).attribute("F").as_string();
}

// Glue read back from the saved package: each connector end and each callout
// leader carries the cells that keep it on the shape it names.
TEST_F(VsdxWriterTest, GluedEndsNameTheShapesTheyAreGluedTo) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    Shape& owner = test::dropRecord(page, "EMPLOYEE", "EMP-AREA", 2, 8);
    Shape& first = test::dropRecord(page, "DEPARTMENT", "DEPT-AREA", 6, 4);
    Shape& second = test::dropRecord(page, "COVERAGE", "INS-AREA", 1, 2);
    // Owner to member both ways, and a record that owns itself.
    const std::vector<std::pair<Shape*, Shape*>> ends{
        {&owner, &first}, {&second, &owner}, {&owner, &second}, {&first, &first}};
    // Keyed by connector id, so the checks below run in ascending id order.
    std::map<int, std::pair<int, int>> expected;  // connector: owner, member
    for (auto [from, to] : ends) expected[test::glueConnector(page, *from, *to).id()] = {from->id(), to->id()};
    // Two callouts on one card take a connection point each.
    std::map<int, int> calloutCard;
    // Three annotations: two on owner, at x 5.0 and 5.5, and one on first. Each is dropped one
    // unit above the result of its card's cell (1,1,1), and its cell (1,4,0) is glued to the
    // card's cell (1,1,0).
    for (auto [card, x] : {std::pair{&owner, 5.0}, std::pair{&owner, 5.5}, std::pair{&first, 9.0}}) {
        Shape& note = page.drop(flow.master("Annotation"), x, card->cellSRC(1, 1, 1).resultIU() + 1);
        note.cellSRC(1, 4, 0).glueTo(card->cellSRC(1, 1, 0));
        calloutCard[note.id()] = card->id();
    }
    const auto path = folder / "glued.vsdx";
    doc.saveAs(path);

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(readPackage(path)["visio/pages/page1.xml"].c_str()));
    // Finds a shape by its ID attribute. If none matches, the result is an empty node, so every
    // cell read on it gives 0 or "".
    auto shapeById = [&](int id) {
        return xml.select_node(("//Shape[@ID='" + std::to_string(id) + "']").c_str()).node();
    };
    auto connectOf = [&](int id, const char* fromCell) {
        return xml.select_node(("//Connect[@FromSheet='" + std::to_string(id) + "' and @FromCell='" + fromCell + "']")
                                   .c_str())
            .node();
    };
    // The trigger formula that ties a connector end to the sheet it is glued to, e.g.
    // "_XFTRIGGER(Sheet.2!EventXFMod)" for id 2.
    auto trigger = [](int id) { return "_XFTRIGGER(Sheet." + std::to_string(id) + "!EventXFMod)"; };
    for (const auto& [id, glued] : expected) {
        SCOPED_TRACE("connector " + std::to_string(id));
        pugi::xml_node connector = shapeById(id);
        EXPECT_EQ(cellValue(connector, "ObjType"), 2) << "routable";
        EXPECT_EQ(cellFormula(connector, "BegTrigger"), trigger(glued.first));
        EXPECT_EQ(cellFormula(connector, "EndTrigger"), trigger(glued.second));
        for (const char* cell : {"BeginX", "BeginY"})
            EXPECT_EQ(cellFormula(connector, cell), "_WALKGLUE(BegTrigger,EndTrigger,WalkPreference)");
        for (const char* cell : {"EndX", "EndY"})
            EXPECT_EQ(cellFormula(connector, cell), "_WALKGLUE(EndTrigger,BegTrigger,WalkPreference)");
        EXPECT_EQ(connectOf(id, "BeginX").attribute("ToSheet").as_int(), glued.first);
        EXPECT_EQ(connectOf(id, "EndX").attribute("ToSheet").as_int(), glued.second);
    }
    std::map<int, int> pointsTaken;  // card: connection points used so far
    for (const auto& [id, card] : calloutCard) {
        SCOPED_TRACE("callout " + std::to_string(id));
        pugi::xml_node callout = shapeById(id), cardNode = shapeById(card);
        // Callouts are visited in ascending id order and counted per card, so the first callout on
        // a card expects connection point 1 and the second expects point 2.
        const int row = ++pointsTaken[card];
        const std::string point = "Sheet." + std::to_string(card) + "!Connections.";
        // For card 2, row 1 this is "LOC(PNT(Sheet.2!Connections.X1,Sheet.2!Connections.Y1))".
        const std::string glue = "LOC(PNT(" + point + "X" + std::to_string(row) + "," + point + "Y" +
                                 std::to_string(row) + "))";
        pugi::xml_node handle = callout.select_node("Section[@N='Controls']/Row[@N='Row_1']").node();
        EXPECT_EQ(cellFormula(handle, "X"), glue);
        EXPECT_EQ(cellFormula(handle, "Y"), glue);
        EXPECT_EQ(cellValue(handle, "CanGlue"), 1);
        EXPECT_FALSE(callout.find_child_by_attribute("Cell", "N", "BeginX")) << "a 2-D shape has no end points";
        pugi::xml_node leader = connectOf(id, "Controls.Row_1");
        EXPECT_EQ(leader.attribute("ToSheet").as_int(), card);
        EXPECT_EQ(std::string(leader.attribute("ToCell").as_string()), "Connections.X" + std::to_string(row));
        // The part number is 99 + row, so 100 for a card's first connection point.
        EXPECT_EQ(leader.attribute("ToPart").as_int(), 99 + row);
        // The card's connection point lies on its outline, where the leader starts.
        pugi::xml_node connection = cardNode.select_node(("Section[@N='Connection']/Row[@IX='" +
                                                          std::to_string(row - 1) + "']").c_str()).node();
        ASSERT_TRUE(connection);
        // A shape's lower-left corner on the page: its pin minus its local pin. For example, PinX
        // 3 with LocPinX 1 gives a left edge at 2.
        auto origin = [](pugi::xml_node s) {
            return std::pair{cellValue(s, "PinX") - cellValue(s, "LocPinX"), cellValue(s, "PinY") - cellValue(s, "LocPinY")};
        };
        const auto [cardX, cardY] = origin(cardNode);
        const auto [noteX, noteY] = origin(callout);
        // The connection point in page coordinates must coincide, within 1e-5, with the handle in
        // page coordinates.
        const double x = cardX + cellValue(connection, "X"), y = cardY + cellValue(connection, "Y");
        EXPECT_NEAR(x, noteX + cellValue(handle, "X"), 1e-5);
        EXPECT_NEAR(y, noteY + cellValue(handle, "Y"), 1e-5);
        const double w = cellValue(cardNode, "Width"), h = cellValue(cardNode, "Height");
        // The point lies on the outline if x is at the left or right edge, or y is at the bottom
        // or top.
        const bool onSide = std::abs(x - cardX) < 1e-5 || std::abs(x - cardX - w) < 1e-5;
        const bool onTopOrBottom = std::abs(y - cardY) < 1e-5 || std::abs(y - cardY - h) < 1e-5;
        EXPECT_TRUE(onSide || onTopOrBottom) << x << "," << y;
        // Row 2 of geometry section 1 follows the control handle by formula, so the leader line
        // ends where the handle is glued.
        pugi::xml_node leaderEnd = callout.select_node("Section[@N='Geometry' and @IX='1']/Row[@IX='2']").node();
        EXPECT_EQ(cellFormula(leaderEnd, "X"), "Controls.Row_1");
        EXPECT_EQ(cellFormula(leaderEnd, "Y"), "Controls.Row_1.Y");
    }

    // The file-format library still reads every shape.
    const auto text = qm::test::runCommand(std::string(VSD2TEXT_PATH) + " " + qm::test::quoted(path));
    // The status is checked here because runTool drops it.
    EXPECT_EQ(text.status, 0) << text.output;
    for (const char* name : {"EMPLOYEE", "DEPARTMENT", "COVERAGE"}) EXPECT_NE(text.output.find(name), std::string::npos);
    const auto xhtml = qm::test::runCommand(std::string(VSD2XHTML_PATH) + " " + qm::test::quoted(path));
    EXPECT_EQ(xhtml.status, 0);
    EXPECT_NE(xhtml.output.find("<svg"), std::string::npos);
}

TEST_F(VsdxWriterTest, IllegalXmlCharactersAreDropped) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    Shape& s = doc.page(1).drop(flow.master("Process"), 1, 1);
    // The literal is split after each escape because a hex escape goes on through any following
    // hex digit; "\x01B" would be one character. The control bytes \x01 and \x0b are not allowed
    // in XML and are dropped, while the stray \xff byte comes back as the three-byte replacement
    // character.
    s.setText(std::string("A\x01" "B\x0b" "C\xff" "D"));
    auto path = folder / "odd.vsdx";
    doc.saveAs(path);
    auto parts = readPackage(path);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(parts["visio/pages/page1.xml"].c_str()));
    std::string written = xml.select_node("//Shape/Text").node().text().get();
    EXPECT_EQ(written, "ABC\xEF\xBF\xBD" "D");
}

// A first save makes the file. A folder with the temporary's name (path + ".tmp" + pid) then makes
// the next save fail. The message must name the file and give a reason, and the earlier file must
// keep its size. A path in a missing folder must report the system's reason.
TEST_F(VsdxWriterTest, FailedSaveKeepsTheEarlierFile) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    auto path = folder / "keep.vsdx";
    doc.saveAs(path);
    auto before = std::filesystem::file_size(path);
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directory(temp);
    // The folder is given a child, so it is not empty.
    std::filesystem::create_directory(temp / "inside");
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    doc.page(1).drop(flow.master("Process"), 1, 1);
    // The message names the file and says why.
    auto failure = [&](const std::filesystem::path& target) {
        try {
            doc.saveAs(target);
        } catch (const DrawError& e) {
            return std::string(e.what());
        }
        return std::string("saved");
    };
    const std::string taken = failure(path);
    // rfind(prefix, 0) == 0 is a starts-with test.
    EXPECT_EQ(taken.rfind("Cannot write the drawing file " + path.string() + ": ", 0), 0u) << taken;
    EXPECT_GT(taken.size(), ("Cannot write the drawing file " + path.string() + ": ").size()) << "a reason";
    EXPECT_EQ(std::filesystem::file_size(path), before);
    const auto missing = folder / "missing" / "x.vsdx";
    const std::string nowhere = failure(missing);
    EXPECT_EQ(nowhere.rfind("Cannot write the drawing file " + missing.string() + ": ", 0), 0u) << nowhere;
    EXPECT_NE(nowhere.find("No such file or directory"), std::string::npos) << nowhere;
}

// What a save killed midway leaves: the temporary named after the file and
// the process (earlier saves also let the zip library add a suffix of its own).
TEST_F(VsdxWriterTest, TemporariesOfKilledSavesGoAtTheNextSaveOfThatName) {
    // The child exits at once through _exit, which skips the test framework's exit handlers. Once
    // it is reaped, its pid stands for a save whose process died.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);  // gone: its id names no process now
    // The parent of the test process is surely running, so its pid stands for a save still under
    // way.
    const pid_t alive = ::getppid();
    const auto path = folder / "EMPSCHM.vsdx";
    const auto leftover = [&](const std::string& name) { return folder.write(name, "half a drawing"); };
    const std::string dead_ = std::to_string(dead), alive_ = std::to_string(alive);
    // Only these two, the bare temporary and the one with a dot and six more characters, may be
    // removed by the next save of EMPSCHM.vsdx.
    const std::vector<std::filesystem::path> stale{leftover("EMPSCHM.vsdx.tmp" + dead_),
                                                   leftover("EMPSCHM.vsdx.tmp" + dead_ + ".Ab3xYz")};
    const std::vector<std::filesystem::path> kept{
        leftover("EMPSCHM.vsdx.tmp" + alive_),         // a save still under way
        leftover("OTHER.vsdx.tmp" + dead_),             // another drawing's: its own save clears it
        leftover("EMPSCHM.vsdx.tmp" + dead_ + "x"),     // not a temporary of ours
        leftover("EMPSCHM.vsdx.tmp" + dead_ + ".Ab3")}; // nor this

    Document& doc = app.documents().add(kFlowchartTemplate);
    doc.saveAs(path);
    EXPECT_FALSE(readPackage(path).empty());
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// A name as long as the folder allows (255 bytes with ".vsdx") saves, with
// one-byte and two-byte characters alike, and leaves nothing beside it.
TEST_F(VsdxWriterTest, AFileNameAsLongAsTheFolderAllowsSaves) {
    std::string accented;
    // 125 two-byte characters make 250 bytes, as 250 'R's do; ".vsdx" brings the name to 255.
    for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // é
    for (const std::string& stem : {std::string(250, 'R'), accented}) {
        // Each name gets its own folder, so the listing below sees only this save.
        TempFolder own;
        const auto path = own / (stem + ".vsdx");
        ASSERT_EQ(path.filename().string().size(), 255u);
        Document& doc = app.documents().add(kFlowchartTemplate);
        EXPECT_NO_THROW(doc.saveAs(path));
        EXPECT_FALSE(readPackage(path).empty());
        std::vector<std::filesystem::path> entries;
        for (const auto& e : std::filesystem::directory_iterator(own.path())) entries.push_back(e.path());
        // Only the saved file may remain: no temporary is left beside it.
        EXPECT_EQ(entries, std::vector<std::filesystem::path>{path});
    }
}

// The page-sized background's formulas refer to "ThePage"; in the stored
// master that is the master's own page, whose results are written.
TEST_F(VsdxWriterTest, APageSizedMasterStoresTheResultsOfItsFormulas) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    Document& backgrounds = app.documents().openEx(kBackgroundsStencil, 6);
    // The stencil's master is first added to the document, and that copy is dropped on the page.
    doc.page(1).drop(doc.drop(backgrounds.master("Background none"), 0, 0), 0, 0);
    const auto path = folder / "background.vsdx";
    doc.saveAs(path);
    auto parts = readPackage(path);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(parts["visio/masters/master1.xml"].c_str()));
    // No cell in the stored master may carry an E attribute.
    EXPECT_FALSE(xml.select_node("//Cell[@E]")) << parts["visio/masters/master1.xml"];
    const auto value = [&](const char* cell) {
        return xml.select_node(("//Shape/Cell[@N='" + std::string(cell) + "']").c_str()).node().attribute("V").as_double();
    };
    // Half of an 8.5 × 11 page is 4.25 × 5.5, for both the pin and the local pin.
    const std::pair<const char*, double> expected[] = {{"Width", 8.5}, {"Height", 11}, {"PinX", 4.25},
                                                       {"PinY", 5.5},  {"LocPinX", 4.25}, {"LocPinY", 5.5}};
    for (const auto& [cell, v] : expected) EXPECT_DOUBLE_EQ(value(cell), v) << cell;
}

// The same drawing written compressed and stored must hold the same parts, name for name and byte
// for byte. The stored file must be larger, every entry must use the store method, and the text
// dump tool must print the same for both.
TEST_F(VsdxWriterTest, AStoredCopyHoldsTheSamePartsUnpacked) {
    Document& doc = test::buildSampleDrawing(app);
    const auto packed = folder / "packed.vsdx", stored = folder / "stored.vsdx";
    writeVsdx(doc, packed);
    writeVsdx(doc, stored, PackageCompression::Stored);
    EXPECT_EQ(readPackage(stored), readPackage(packed));
    EXPECT_GT(std::filesystem::file_size(stored), std::filesystem::file_size(packed));
    int error = 0;
    zip_t* archive = zip_open(stored.c_str(), ZIP_RDONLY, &error);
    ASSERT_TRUE(archive);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
        EXPECT_EQ(st.comp_method, ZIP_CM_STORE) << st.name;
    }
    zip_close(archive);
    EXPECT_EQ(runTool(VSD2TEXT_PATH, stored), runTool(VSD2TEXT_PATH, packed));
}

TEST_F(VsdxWriterTest, StencilsCannotBeSaved) {
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    // A stencil document refuses saveAs with a DrawError.
    EXPECT_THROW(flow.saveAs(folder / "s.vsdx"), DrawError);
}

}  // namespace
