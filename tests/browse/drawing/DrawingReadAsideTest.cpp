// A saved drawing is read and its text laid out off the windows' thread,
// which keeps answering meanwhile; what comes back is ready to paint. A
// drawing made in memory is laid out instead of read, and the file is read
// when there is none.

#include "browse/drawing/DrawingReadAside.h"

#include "SampleDrawing.h"

#include "draw/format/DrawingAsSaved.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/TextMeasurer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace qm::browse {
namespace {

class DrawingReadAsideTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("qm-read-aside-" + std::to_string(QCoreApplication::applicationPid()));

    DrawingReadAsideTest() { std::filesystem::create_directories(folder); }
    ~DrawingReadAsideTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(DrawingReadAsideTest, TheTextIsLaidOutAsideWhileTheWindowsYield) {
    // Enough cards that reading them takes many of the waits' steps.
    const std::filesystem::path path = folder / "LARGE.vsdx";
    {
        draw::FixedTextMeasurer measurer;
        draw::Application app(measurer);
        draw::Document& doc = app.documents().add(draw::kFlowchartTemplate);
        for (int i = 0; i < 600; ++i)
            draw::test::dropRecord(doc.page(1), "RECORD-" + std::to_string(i), "AREA", 2 + (i % 30) * 3,
                                   3 + (i / 30) * 4);
        doc.saveAs(path);
    }

    const std::thread::id windows = std::this_thread::get_id();
    int yields = 0;
    const draw::LaidOutDrawing drawing = readDrawingAside(path.string(), [&] {
        EXPECT_EQ(std::this_thread::get_id(), windows);
        ++yields;
    });
    EXPECT_GT(yields, 0);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->pages.size(), 1u);
    int boxes = 0;
    for (const draw::DrawingItem& item : drawing->pages.front().items)
        if (const auto* box = std::get_if<draw::TextBox>(&item); box && !box->paragraphs.empty()) {
            ++boxes;
            EXPECT_FALSE(box->lines.empty()) << "laid out before the windows get it";
        }
    EXPECT_GE(boxes, 600);

    // A file that cannot be read comes back as nothing to show.
    std::ofstream(folder / "damaged.vsdx") << "not a drawing";
    for (const std::filesystem::path& bad : {folder / "damaged.vsdx", folder / "missing.vsdx"})
        EXPECT_EQ(readDrawingAside(bad.string(), [] {}), nullptr) << bad;
}

TEST_F(DrawingReadAsideTest, ADrawingMadeInMemoryIsLaidOutAndTheFileReadOnlyWithoutOne) {
    const std::filesystem::path path = folder / "SAMPLE.vsdx";
    draw::FixedTextMeasurer measurer;
    draw::Application app(measurer);
    draw::Document& doc = draw::test::buildSampleDrawing(app);
    doc.saveAs(path);
    const auto textLaidOut = [](const draw::LaidOutDrawing& drawing) {
        for (const draw::DrawingItem& item : drawing->pages.front().items)
            if (const auto* box = std::get_if<draw::TextBox>(&item); box && box->lines.empty()) return false;
        return true;
    };

    // Made in memory: the file is not needed.
    const std::string missing = (folder / "missing.vsdx").string();
    const draw::LaidOutDrawing made = layOutDrawingAside(missing, draw::drawingAsSaved(doc), [] {});
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(textLaidOut(made));
    // None made: the file is read.
    const draw::LaidOutDrawing read = layOutDrawingAside(path.string(), {}, [] {});
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(textLaidOut(read));
    EXPECT_EQ(made->pages.front().items.size(), read->pages.front().items.size());
    EXPECT_EQ(layOutDrawingAside(missing, {}, [] {}), nullptr);
}

}  // namespace
}  // namespace qm::browse
