// The scheduled job's drawing over a job database filled by the batch
// extraction: one file per schema in the job folder, nothing shown, and
// process-log lines for its start, each file saved or failed, and its end.

#include "DrawingRunFixture.h"
#include "Unprivileged.h"

#include "core/RunLock.h"
#include "core/TextUtil.h"
#include "diagram/BatchSchemaDrawing.h"
#include "extract/ExtractionCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Each test gets its own job database: the fixture's database is copied into the job folder as
// Nightly.db and opened there, and ORDSCHM is extracted into it. Tests then add rows and draw
// without touching the fixture's own database.
class BatchSchemaDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    // The job folder must exist before the copy, and the extraction must put ORDSCHM in place
    // before a test adds payroll. A failed extraction shows its message but does not stop the
    // test.
    BatchSchemaDrawingTest() {
        fs::create_directories(jobFolder);
        db.copyTo(jobFolder / "Nightly.db");
        job = db::Connection::open(jobFolder / "Nightly.db", qm::test::kTestKey);
        std::string schema, message;
        EXPECT_TRUE(extract::ExtractIntoJobDatabase(job, fs::path(QM_TEST_DATA) / "ordschm.text", schema, message))
            << message;
        EXPECT_EQ(schema, "ORDSCHM");
    }

    // A second, small schema whose name is written in lower case.
    void addPayroll() {
        // One entry row and one record row are enough to give payroll a drawing. Its lower-case
        // name shows that the file keeps the name as stored while the drawing's title is
        // upper-cased.
        job.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('payroll', 'PAYSLIP')");
        job.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype) VALUES ('payroll', 'PAYSLIP', "
                    "'Record')");
    }

    // Only the first saved file's path is kept; the tests expect it to be empty when nothing was
    // saved. The options come from the fixture (settings, log, lock, measurer, random, temp
    // folder), so a stop requested on lock reaches the drawing.
    fs::path drawAll() {
        return DrawBatchSchemas(job, jobFolder, {settings, log, lock, measurer, random, program.folder().temp(), {}})
            .first;
    }
    std::string logged() const { return qm::test::readFile(log.processLogPath()); }
    static constexpr const char* kDone = "Done Drawing. Visio Files saved at folder:";
    // Only the per-schema failure lines start with this prefix. A run where every drawing is saved
    // must therefore leave this list empty.
    std::vector<std::string> drawingLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : splitLines(qm::test::readFile(log.processLogPath())))
            if (line.find("Form Scheduler ---- General message ---- Drawing of schema") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    fs::path jobFolder = program.root() / "batchjobs" / "Nightly";
    db::Connection job;
    // The lock belongs to the test, so a stop can be requested before drawing starts.
    RunLock lock;
};

TEST_F(BatchSchemaDrawingTest, EachSchemaGetsItsFileWithAnUpperCaseTitleAndTheLogTellsStartFilesAndEnd) {
    addPayroll();
    const fs::path first = drawAll();

    // The first saved file is ORDSCHM's, whose records come from the extracted text.
    EXPECT_EQ(first, jobFolder / "ORDSCHM.vsdx");
    const std::string orders = draw::test::drawnText(jobFolder / "ORDSCHM.vsdx");
    for (const char* part : {"ORDSCHM", "CUSTOMER", "CUST-ORDER"}) EXPECT_THAT(orders, HasSubstr(part));
    const std::string payroll = draw::test::drawnText(jobFolder / "payroll.vsdx");
    EXPECT_THAT(payroll, HasSubstr("PAYROLL"));
    EXPECT_THAT(payroll, HasSubstr("PAYSLIP"));
    EXPECT_THAT(payroll, Not(HasSubstr("CUSTOMER")));  // each schema draws its own records
    // A scheduled drawing must not open any message box.
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(drawingLines().empty());
    // The run's temporary folder is removed once the drawing ends.
    EXPECT_FALSE(fs::exists(program.folder().temp()));
    // In this order, each on its scheduler line.
    const std::string logged = qm::test::readFile(log.processLogPath());
    // Each search starts where the last match was found, so the four lines must appear in this
    // order. A line that is present but out of order fails the assertion.
    std::size_t at = 0;
    for (const std::string& text :
         {std::string("Preparing to Draw, Please Wait.."), "Done Drawing. File saved as:" + (jobFolder / "ORDSCHM.vsdx").string(),
          "Done Drawing. File saved as:" + (jobFolder / "payroll.vsdx").string(),
          "Done Drawing. Visio Files saved at folder: | " + jobFolder.string()}) {
        at = logged.find("Form Scheduler ---- General message ---- " + text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << logged;
    }
}

// Without entry records there is no schema to draw, although the extracted record rows stay.
TEST_F(BatchSchemaDrawingTest, AnEmptyJobDatabaseGivesNoFileAndNoLine) {
    job.execute("DELETE FROM Parents");
    // The check below allows Nightly.db and files whose names start with it, such as a journal.
    EXPECT_TRUE(drawAll().empty());
    // Only the database, open with its log beside it.
    for (const auto& entry : fs::directory_iterator(jobFolder))
        EXPECT_TRUE(entry.path().filename().string().starts_with("Nightly.db")) << entry.path();
    EXPECT_TRUE(drawingLines().empty());
}

// A folder with a file inside, placed at each drawing's path, makes each save fail. The file
// inside shows whether the old content survived.
TEST_F(BatchSchemaDrawingTest, ADrawingThatCannotBeWrittenIsLoggedPerSchemaAndKeepsWhatWasThere) {
    addPayroll();
    // Something that is not a drawing stands where each drawing goes.
    for (const char* name : {"ORDSCHM.vsdx", "payroll.vsdx"}) {
        fs::create_directories(jobFolder / name);
        std::ofstream(jobFolder / name / "kept") << "old";
    }
    EXPECT_TRUE(drawAll().empty());
    const auto lines = drawingLines();
    // Exactly one failure line per schema, in the same order the schemas are drawn.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("Drawing of schema ORDSCHM could not be saved as "));
    EXPECT_THAT(lines[1], HasSubstr("Drawing of schema payroll could not be saved as "));
    EXPECT_TRUE(fs::exists(jobFolder / "ORDSCHM.vsdx" / "kept"));
    EXPECT_TRUE(ui.boxes().empty());
    // The end says that nothing was saved, not that drawings were.
    EXPECT_THAT(logged(), Not(HasSubstr(kDone)));
    // The count reads saved of attempted: here 0 of 2.
    EXPECT_THAT(logged(), HasSubstr("No drawing was saved: the drawing of every schema failed (0 of 2)."));
}

TEST_F(BatchSchemaDrawingTest, AStoppedDrawingSaysItWasStoppedAndHowFarItGot) {
    addPayroll();
    lock.requestStop();  // the user leaves the program before the drawing
    // Neither drawing is written, so nothing is returned.
    EXPECT_TRUE(drawAll().empty());
    EXPECT_FALSE(fs::exists(jobFolder / "ORDSCHM.vsdx"));
    EXPECT_THAT(logged(), Not(HasSubstr(kDone)));
    // The count shows how far the drawing got: 0 of the 2 schemas saved.
    EXPECT_THAT(logged(), HasSubstr("Drawing was stopped before its end: 0 of 2 drawings saved at folder:"));
}

TEST_F(BatchSchemaDrawingTest, AReadOnlyJobFolderKeepsTheOldDrawing) {
    std::ofstream(jobFolder / "ORDSCHM.vsdx") << "old drawing";
    // A privileged user bypasses permission checks, so the folder is handed to an unprivileged
    // user and the drawing runs as that user.
    qm::test::handToUnprivilegedUser(program.root());
    qm::test::runWithoutPrivileges([&] {
        fs::permissions(jobFolder, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_TRUE(drawAll().empty());
        // Write permission is restored so the folder's entries can be deleted afterwards.
        fs::permissions(jobFolder, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(qm::test::readFile(jobFolder / "ORDSCHM.vsdx"), "old drawing");
        // Only ORDSCHM is in this job, so there is one failure line.
        EXPECT_EQ(drawingLines().size(), 1u);
    });
}

}  // namespace
