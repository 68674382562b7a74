/*
 * Tests LogBook, which adds timestamped lines to a process log and an error log in a given folder,
 * using a clock passed in. Fields are joined by " ---- ", and line breaks inside a field become "
 * | ". WriteToErrorLog writes to both logs and then shows a message box through the UI it is
 * given. ScriptedUi records each box and plays back planned answers, and tests that need an exact
 * line use the fixed clock.
 */
#include "core/LogBook.h"

#include "ScriptedUi.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <regex>

using namespace qm;
using qm::test::readFile;
using qm::test::ScriptedUi;
using qm::test::TempFolder;

namespace {

// A fixed local time, so whole lines can be compared.
std::chrono::system_clock::time_point fixedTime() {
    // tm_mon counts months from zero, and tm_isdst of -1 lets mktime decide on daylight time.
    // Because the time is local, the written text comes out the same in any time zone.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class LogBookTest : public ::testing::Test {
protected:
    TempFolder temp;
    // The clock function is called for each line, so every line here carries the same time.
    LogBook log{temp.path(), fixedTime};
    ScriptedUi ui;
};

TEST_F(LogBookTest, ProcessLineHasDateModuleProcedureAndMessage) {
    log.WriteProcessLog("Common module", "getvisiolocation", "visio location.....");
    // The CRLF inside the message becomes " | ", so one entry always stays on one line.
    log.WriteProcessLog("Startup", "Sub Main", "two\r\nlines");
    EXPECT_EQ(readFile(log.processLogPath()),
              "2026-12-03 09:05:07: Common module ---- getvisiolocation ---- visio location.....\r\n"
              "2026-12-03 09:05:07: Startup ---- Sub Main ---- two | lines\r\n");
}

TEST_F(LogBookTest, LineBreaksInsideAFieldAreWrittenAsOneReadableSeparator) {
    const struct {
        std::string message, written;
    } cases[] = {
        {"Done Extracting Records from report file: \r\n/r/empschm.text\r\n into Access File:",
         "Done Extracting Records from report file: | /r/empschm.text | into Access File:"},
        {"program: \r\n\r\nNo table\nnext\rlast", "program: | No table | next | last"},
        {"ends with a break\r\n", "ends with a break"},
        {"a back\\slash and a \\r stay", "a back\\slash and a \\r stay"},
    };
    for (const auto& c : cases) log.WriteProcessLog("Form Scheduler", "General message", c.message);
    // The number 7 is written as text, and the empty last field still leaves its trailing " ----
    // ".
    log.WriteErrorLines("Conversion", "two\nlines", "driver\r\nreason", 7, "");
    std::string expected;
    for (const auto& c : cases)
        expected += "2026-12-03 09:05:07: Form Scheduler ---- General message ---- " + c.written + "\r\n";
    EXPECT_EQ(readFile(log.processLogPath()).substr(0, expected.size()), expected);
    EXPECT_EQ(readFile(log.errorLogPath()), "2026-12-03 09:05:07: Conversion ---- two | lines ---- driver | reason ---- 7 ---- \r\n");
}

TEST_F(LogBookTest, DateTimeTextIsLocalTimeToTheSecond) {
    EXPECT_TRUE(std::regex_match(LogBook::dateTimeText(std::chrono::system_clock::now()),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST_F(LogBookTest, ErrorReportWritesBothLogsThenShowsTheBox) {
    struct Case {
        std::string userMessage;
        std::int16_t style;
        int32_t number;
        std::string expectedText;
        Icon icon;
        Buttons buttons;
    } cases[] = {
        {"", 0, -2147217865, "The following error has occured in your program: \r\n\r\nNo table\r\n\r\nError Number: -2147217865",
         Icon::Critical, Buttons::Ok},
        {"   ", 48, 5, "The following error has occured in your program: \r\n\r\nNo table\r\n\r\nError Number: 5",
         Icon::Exclamation, Buttons::Ok},
        {"Colours could not be set", 4 + 32, 13, "Colours could not be set", Icon::Question, Buttons::YesNo},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder and LogBook, so each log holds exactly one line.
        TempFolder folder;
        LogBook book(folder.path(), fixedTime);
        ScriptedUi fake;
        // A Yes/No box needs a planned answer from the scripted UI.
        if (c.buttons != Buttons::Ok) fake.planAnswer(Answer::Yes);
        book.WriteToErrorLog("SkinsAndColors", "SetColors", "No table", c.number, false, c.userMessage, c.style, fake);
        const std::string num = std::to_string(c.number);
        // The process log line also records the call itself, and it keeps the user message as
        // given, spaces included.
        EXPECT_EQ(readFile(book.processLogPath()),
                  "2026-12-03 09:05:07: GlobalFunctions ---- WriteToErrorLog sub ---- Details:SkinsAndColors ---- "
                  "SetColors ---- No table ---- " + num + " ---- " + c.userMessage + "\r\n");
        EXPECT_EQ(readFile(book.errorLogPath()), "2026-12-03 09:05:07: SkinsAndColors ---- SetColors ---- No table ---- " +
                                                     num + " ---- " + c.userMessage + "\r\n");
        ASSERT_EQ(fake.boxes().size(), 1u);
        EXPECT_EQ(fake.boxes()[0].text, c.expectedText);
        EXPECT_EQ(fake.boxes()[0].title, "Error...");
        EXPECT_EQ(fake.boxes()[0].icon, c.icon);
        EXPECT_EQ(fake.boxes()[0].buttons, c.buttons);
    }
}

// A box that reports another error while it is up: both reports reach the log.
class NestingUi : public ScriptedUi {
public:
    explicit NestingUi(const LogBook& log) : log_(log) {}
    Answer show(const MessageBox& box) override {
        // depth_ lets only the first box report a nested error, so the inner box does not start
        // yet another report.
        if (depth_++ == 0) log_.WriteToErrorLog("Inner", "Timer", "nested", 2, true, "", 0, *this);
        return ScriptedUi::show(box);
    }

private:
    const LogBook& log_;
    int depth_ = 0;
};

TEST_F(LogBookTest, NestedReportWhileTheBoxIsUpKeepsBothLines) {
    NestingUi nesting(log);
    log.WriteToErrorLog("Outer", "Load", "first", 1, true, "", 0, nesting);
    const std::string errors = readFile(log.errorLogPath());
    // Neither report overwrites the other, and both boxes are shown.
    EXPECT_NE(errors.find("Outer ---- Load ---- first ---- 1 ---- \r\n"), std::string::npos);
    EXPECT_NE(errors.find("Inner ---- Timer ---- nested ---- 2 ---- \r\n"), std::string::npos);
    EXPECT_EQ(nesting.boxes().size(), 2u);
}

TEST_F(LogBookTest, MissingFolderLosesTheLinesButStillShowsTheBox) {
    LogBook book(temp / "INI", fixedTime);
    book.WriteProcessLog("M", "P", "m");
    book.WriteToErrorLog("M", "P", "d", 1, false, "", 0, ui);
    // LogBook does not make a missing folder, so its lines are lost, but the box is still shown.
    EXPECT_FALSE(std::filesystem::exists(temp / "INI"));
    EXPECT_EQ(ui.boxes().size(), 1u);
}

}  // namespace
