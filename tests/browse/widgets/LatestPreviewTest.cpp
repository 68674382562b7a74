// The previews of a drawing run: only the newest waiting one is shown, once
// the event loop turns, and never one whose file is already gone.

#include "browse/widgets/LatestPreview.h"

#include "SampleDrawingFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using qm::browse::LatestPreview;

namespace {

// Each test gets its own folder in the temporary directory, named after the process id. The
// constructor creates it and the destructor removes it with everything in it, so no file a test
// writes outlives that test.
class LatestPreviewTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("qm-latest-preview-" + std::to_string(QCoreApplication::applicationPid()));
    // Holds the paths handed to the callbacks that recorder() makes, in call order, so a test can
    // compare the exact sequence of showings.
    std::vector<std::string> shown;

    LatestPreviewTest() { std::filesystem::create_directories(folder); }
    ~LatestPreviewTest() override { std::filesystem::remove_all(folder); }

    // Writes a one-byte file and returns its path. The recorder ignores the drawing, so for most
    // tests only the file's existence matters.
    std::string file(const std::string& name) {
        const auto path = folder / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    auto recorder() {
        // Each call makes a fresh callback that appends the posted path to shown.
        return [this](const std::string& path, qm::draw::LaidOutDrawing) { shown.push_back(path); };
    }
};

TEST_F(LatestPreviewTest, ShowsOnlyTheNewestOnceTheEventLoopTurns) {
    // With an interval of zero, a and b are still replaced by the later posts before the event
    // loop turns, so only c is left pending.
    LatestPreview preview(0);
    const std::string a = file("1.vsdx"), b = file("2.vsdx"), c = file("3.vsdx");
    preview.post(a, recorder());
    preview.post(b, recorder());
    preview.post(c, recorder());
    EXPECT_TRUE(shown.empty()) << "nothing is read back while the run works";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000));
    // The short extra wait gives any second showing time to arrive, so the next check proves c was
    // the only one.
    QTest::qWait(20);
    EXPECT_EQ(shown, std::vector<std::string>{c});
    EXPECT_FALSE(preview.waiting());
}

TEST_F(LatestPreviewTest, TheDrawingIsReadMeanwhileAndShownOnTheWindowsThread) {
    LatestPreview preview(0);
    const std::string path = qm::test::writeSampleDrawing(folder / "9.vsdx").string();
    std::size_t pages = 0;
    bool windowsThread = false;
    preview.post(path, [&](const std::string&, qm::draw::LaidOutDrawing drawing) {
        // A null drawing counts as zero pages, so the wait below ends only on a successful read.
        pages = drawing ? drawing->pages.size() : 0;
        windowsThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages > 0; }, 10000));
    EXPECT_TRUE(windowsThread);

    // Cancelled, or gone with the window, while the file is read: not shown.
    for (bool destroyed : {false, true}) {
        pages = 0;
        auto reading = std::make_unique<LatestPreview>(0);
        reading->post(path, [&](const std::string&, qm::draw::LaidOutDrawing drawing) {
            pages = drawing ? drawing->pages.size() : 0;
        });
        // Once waiting() is false, the post has been taken up for reading, so the cancel or
        // destruction below lands while the read may still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reading->waiting(); }, 10000));
        const bool answered = pages > 0;  // the read may have been quicker than the loop
        if (destroyed) reading.reset();
        else reading->cancel();
        // 300 ms gives a read that is still running time to finish and, if it were delivered, to
        // set pages.
        QTest::qWait(300);
        // The check only means something when no answer came before the cancel; an earlier answer
        // is allowed.
        if (!answered) {
            EXPECT_EQ(pages, 0u) << destroyed;
        }
    }
}

// The threads of this process.
std::set<std::string> threads() {
    std::set<std::string> ids;
    // On Linux each entry under /proc/self/task is named by one thread id, so the set holds one
    // string per live thread.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

TEST_F(LatestPreviewTest, EveryPreviewIsReadOnTheOneThreadTheReaderKeeps) {
    LatestPreview preview(0);
    const std::string path = qm::test::writeSampleDrawing(folder / "10.vsdx").string();
    int read = 0;
    const auto show = [&](const std::string&, const qm::draw::LaidOutDrawing& drawing) {
        if (drawing) ++read;
    };
    preview.post(path, show);
    ASSERT_TRUE(QTest::qWaitFor([&] { return read == 1; }, 10000));
    // The snapshot is taken after the first read, once the reader's thread exists; the later posts
    // must add no id to it.
    const std::set<std::string> afterTheFirst = threads();
    for (int i = 2; i <= 3; ++i) {
        preview.post(path, show);
        ASSERT_TRUE(QTest::qWaitFor([&] { return read == i; }, 10000));
    }
    std::vector<std::string> made;
    // Finds the ids present now but absent from the snapshot. set_difference needs both ranges
    // sorted, which std::set gives.
    std::ranges::set_difference(threads(), afterTheFirst, std::back_inserter(made));
    EXPECT_TRUE(made.empty()) << "a thread was made for a later preview";
}

TEST_F(LatestPreviewTest, DropsWhatCannotOrMustNotBeShownAnyMore) {
    {
        // The run's folder was deleted before the preview's turn came.
        LatestPreview preview(0);
        const std::string gone = file("4.vsdx");
        preview.post(gone, recorder());
        // The file vanishes before the zero-interval showing is due, so the preview must drop it
        // rather than call back.
        std::filesystem::remove(gone);
        // 30 ms covers the loop turns in which the showing would otherwise have happened.
        QTest::qWait(30);
    }
    {
        // The saved drawing was shown in its place.
        LatestPreview preview(0);
        preview.post(file("5.vsdx"), recorder());
        preview.cancel();
        QTest::qWait(30);
    }
    {
        // Gone with the window.
        auto preview = std::make_unique<LatestPreview>(0);
        preview->post(file("6.vsdx"), recorder());
        preview.reset();
        QTest::qWait(30);
    }
    // One check covers all three blocks, since they share the shown vector.
    EXPECT_TRUE(shown.empty());
}

TEST_F(LatestPreviewTest, AfterAShowingTheNextWaitsForTheInterval) {
    // With a one-minute interval, the first post shows at once because nothing was shown before,
    // but the second must wait.
    LatestPreview preview(60000);
    const std::string first = file("7.vsdx"), second = file("8.vsdx");
    preview.post(first, recorder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000)) << "the first is shown at once";
    preview.post(second, recorder());
    QTest::qWait(50);
    EXPECT_EQ(shown, std::vector<std::string>{first});
    // The second post is kept pending, not dropped.
    EXPECT_TRUE(preview.waiting());
}

}  // namespace
