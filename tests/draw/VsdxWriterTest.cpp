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

using namespace qm::draw;
using qm::test::TempFolder;

namespace {

std::string runTool(const std::string& tool, const std::filesystem::path& file) {
    return qm::test::runCommand(tool + " " + qm::test::quoted(file)).output;
}

std::map<std::string, std::string> readPackage(const std::filesystem::path& file) {
    std::map<std::string, std::string> parts;
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!archive) return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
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
    Application app{measurer};
    TempFolder folder;
};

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
    EXPECT_EQ(page.select_nodes("//Connect").size(), 3u);
    auto geometry = page.select_node("//Shape[@NameU='EMPLOYEE']/Section[@N='Geometry']/Row[@T='LineTo']");
    EXPECT_TRUE(geometry) << "record shapes carry their outline";

    std::string text = runTool(VSD2TEXT_PATH, path);
    for (const char* expected : {"EMPLOYEE", "DEPARTMENT", "EMP-AREA", "EMP-DEPT", "NEXT PRIOR OWNER",
                                 "EMP-ID ASCENDING", "EMPDEMO", "CALC"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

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

TEST_F(VsdxWriterTest, IllegalXmlCharactersAreDropped) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    Shape& s = doc.page(1).drop(flow.master("Process"), 1, 1);
    s.setText(std::string("A\x01" "B\x0b" "C\xff" "D"));
    auto path = folder / "odd.vsdx";
    doc.saveAs(path);
    auto parts = readPackage(path);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(parts["visio/pages/page1.xml"].c_str()));
    std::string written = xml.select_node("//Shape/Text").node().text().get();
    EXPECT_EQ(written, "ABC\xEF\xBF\xBD" "D");
}

TEST_F(VsdxWriterTest, FailedSaveKeepsTheEarlierFile) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    auto path = folder / "keep.vsdx";
    doc.saveAs(path);
    auto before = std::filesystem::file_size(path);
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directory(temp);
    std::filesystem::create_directory(temp / "inside");
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    doc.page(1).drop(flow.master("Process"), 1, 1);
    EXPECT_THROW(doc.saveAs(path), DrawError);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_THROW(doc.saveAs(folder / "missing" / "x.vsdx"), DrawError);
}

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
    EXPECT_THROW(flow.saveAs(folder / "s.vsdx"), DrawError);
}

}  // namespace
