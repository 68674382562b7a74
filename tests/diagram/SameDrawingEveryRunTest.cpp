// A drawing comes out the same on every run. The record cards are dropped
// at random spots before the layout arranges them, and the line colours are
// random: two runs of a dense generated schema with different random
// numbers give pages that differ in their colours and in nothing else, in
// every style that places the cards freely and in a levelled one.

#include "DenseSchema.h"

#include "DrawingRunFixture.h"

#include "core/AppState.h"
#include "core/RunLock.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/render/QtTextMeasurer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <random>
#include <regex>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

// Random numbers of a run of their own: each seed gives other drop spots and colours.
class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(unsigned seed) : engine_(seed) {}
    void seedFromClock() override {}
    double next() override { return std::generate_canonical<double, 53>(engine_); }

private:
    std::mt19937 engine_;
};

std::string pageXml(const fs::path& vsdx) {
    int error = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(vsdx.c_str(), ZIP_RDONLY, &error), zip_close);
    if (!archive) return {};
    zip_stat_t stat;
    if (zip_stat(archive.get(), "visio/pages/page1.xml", 0, &stat) != 0) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive.get(), "visio/pages/page1.xml", 0),
                                                          zip_fclose);
    std::string content(stat.size, '\0');
    if (!file || zip_fread(file.get(), content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return {};
    return content;
}

// The page with every colour blanked out (lines, and the cards' colour kept
// as a property): the one thing a run chooses at random.
std::string withoutColours(const std::string& xml) {
    static const std::regex colour(R"((V="#[0-9A-F]{6}" F=")?RGB\(\d+,\d+,\d+\))");
    return std::regex_replace(xml, colour, "RGB()");
}

class SameDrawingEveryRunTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    SameDrawingEveryRunTest() { bench::writeDenseSchema(db, kSchema, 50); }

    std::string drawnPage(std::int16_t style, unsigned seed) {
        SeededRandomSource numbers(seed);
        const fs::path file = program.root() / ("style" + std::to_string(style) + "-" + std::to_string(seed) + ".vsdx");
        DrawVisioDiagram run({ui, settings, db, log, appState, tree, progress, fonts, numbers, lock,
                              program.folder().visioFiles(), program.folder().temp(), {},
                              [style] { return style; }, {}, {}, {}});
        EXPECT_EQ(run.drawSchemaFile(kSchema, file, false).failure, "");
        return pageXml(file);
    }

    static constexpr const char* kSchema = "DENSE80";
    AppState appState;
    RunLock lock;
    NoTreeNodes tree;
    NoDrawingProgress progress;
    QtTextMeasurer fonts;
};

TEST_F(SameDrawingEveryRunTest, TwoRunsGiveTheSamePageButForTheColours) {
    for (std::int16_t style : {1, 2, 3, 6, 7, 0}) {
        SCOPED_TRACE("style " + std::to_string(style));
        const std::string first = drawnPage(style, 1), second = drawnPage(style, 2);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second) << "the runs' random numbers differ";
        // Compared whole, not cell by cell: a failure would print two pages of megabytes.
        EXPECT_TRUE(withoutColours(first) == withoutColours(second));
    }
}

}  // namespace
