// The schedules table, the run-time calculation and Create, Update, Delete.

#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"
#include "schedule/RunTimeCalculation.h"
#include "schedule/ScheduleCommands.h"
#include "schedule/ScheduleXml.h"

#include "ProgramFixture.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::ProgramFixture;
using qm::test::readFile;

namespace {

ScheduleDetails details(std::string name = "Nightly") {
    return ScheduleDetails{std::move(name), "", "555-1234", "", "2009-01-11 09:00:00", "/reports/pay.txt", "", false};
}

struct CommandsTest : ::testing::Test {
    ProgramFixture f;
    ScheduleCommands commands{f.db, f.log, f.ui};
    int refreshes = 0;
    ScheduleCommands::Refresh refresh = [this] { ++refreshes; };

    std::int64_t count() const { return std::stoll(f.db.query("SELECT count(*) AS n FROM schedules").front().text("n")); }
};

TEST(DetailChecksTest, FirstFailingCheckWithItsFocus) {
    struct Case {
        ScheduleDetails d;
        std::string next;
        std::optional<std::string> message;
        DetailField focus;
    };
    ScheduleDetails blanksName = details("   ");
    ScheduleDetails noReport = details();
    noReport.report = " ";
    ScheduleDetails noContact = details();
    noContact.tel = " ";
    ScheduleDetails emailOnly = noContact;
    emailOnly.email = "ops@example.org";
    const std::vector<Case> cases = {
        {blanksName, "x", "Name required", DetailField::Name},
        {noReport, "x", "Report Name required", DetailField::Report},
        {noContact, "x", "Must Enter TEL or Email", DetailField::Tel},
        {details(), " ", "Next Schedule date missing", DetailField::None},
        {emailOnly, "x", std::nullopt, DetailField::None},
        {details(), "x", std::nullopt, DetailField::None},
    };
    for (const Case& c : cases) {
        const auto failed = checkDetails(c.d, c.next);
        ASSERT_EQ(failed.has_value(), c.message.has_value()) << c.d.name;
        if (failed) {
            EXPECT_EQ(failed->message, *c.message);
            EXPECT_EQ(failed->focus, c.focus);
        }
    }
    // A name becomes a job folder: nothing that can leave batchjobs.
    for (const char* name : {"..", ".", "a/b", "../x"}) {
        const auto failed = checkDetails(details(name), "x");
        ASSERT_TRUE(failed.has_value()) << name;
        EXPECT_EQ(failed->focus, DetailField::Name);
    }
}

TEST_F(CommandsTest, CreateAddsOnePendingRowPerListedTimeAndLogsEach) {
    const std::vector<std::string> times = {"2009-01-12 09:00:00", "not a time", "2009-01-13"};
    EXPECT_EQ(commands.save(true, details(), "2009-01-11 09:00:00", times, "", refresh), DetailField::None);

    const db::Result rows = f.db.query("SELECT * FROM schedules ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("nextschedule"), "2009-01-12 09:00:00");
    EXPECT_EQ(rows[1].text("nextschedule"), "2009-01-13 00:00:00");  // the full form sorts by time
    EXPECT_EQ(rows[0].text("address"), "");                          // empty text, not Null
    EXPECT_TRUE(rows[0].isNull("visiofile"));
    EXPECT_EQ(rows[0].text("processed"), "0");
    EXPECT_EQ(f.ui.texts(), (std::vector<std::string>{"Creating Schedule completed...", "Schedule(s) added"}));
    EXPECT_EQ(refreshes, 1);

    const std::string log = readFile(f.log.processLogPath());
    const auto first = log.find("Form Scheduler ---- General message ---- Schedule: Nightly For time:2009-01-12 09:00:00 Built");
    const auto second = log.find("Schedule: Nightly For time:2009-01-13 Built");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST_F(CommandsTest, CreateWithNoListedTimesAddsNothingButSaysSo) {
    commands.save(true, details(), "2009-01-11 09:00:00", {}, "", refresh);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(f.ui.texts(), (std::vector<std::string>{"Creating Schedule completed...", "Schedule(s) added"}));
}

TEST_F(CommandsTest, FailedCheckStoresNothing) {
    EXPECT_EQ(commands.save(true, details(" "), "x", {"2009-01-12"}, "", refresh), DetailField::Name);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Name required"});
}

TEST_F(CommandsTest, UpdateWritesEveryDetailForIdsBeyondSixteenBits) {
    f.db.execute("INSERT INTO schedules (SCHEDULEID, name, processed) VALUES (40000, 'Old', 0)");
    ScheduleDetails d = details("New");
    d.processed = true;
    d.visioFile = " ";
    commands.save(false, d, "x", {}, " 40000 ", refresh);

    const auto row = commands.table().load(40000);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "New");
    EXPECT_EQ(row->nextSchedule, "2009-01-11 09:00:00");
    EXPECT_EQ(row->visioFile, " ");
    EXPECT_TRUE(row->processed);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Schedule Updated"});
}

TEST_F(CommandsTest, UpdateWithoutAnIdOrATimeReportsAndKeepsTheRow) {
    f.db.execute("INSERT INTO schedules (name, processed) VALUES ('Old', 0)");
    commands.save(false, details(), "x", {}, "", refresh);
    ScheduleDetails badTime = details();
    badTime.nextSchedule = "tomorrow";
    commands.save(false, badTime, "x", {}, "1", refresh);

    EXPECT_EQ(refreshes, 0);
    ASSERT_EQ(f.ui.texts().size(), 2u);
    for (const std::string& text : f.ui.texts()) EXPECT_EQ(text.rfind("Schedule not updated: ", 0), 0u) << text;
    EXPECT_EQ(commands.table().load(1)->name, "Old");
}

TEST_F(CommandsTest, DeleteAsksThenRemovesOrReports) {
    f.db.execute("INSERT INTO schedules (SCHEDULEID, name, processed) VALUES (7, 'A', 0)");
    f.ui.planAnswer(Answer::No);
    EXPECT_FALSE(commands.remove("7", refresh));
    EXPECT_EQ(count(), 1);

    f.ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(commands.remove("7", refresh));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(refreshes, 1);

    f.ui.planAnswer(Answer::Yes);
    EXPECT_FALSE(commands.remove("", refresh));

    const auto& boxes = f.ui.boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "Proceed to Delete schedule id:7?");
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes[2].text, "Schedule id:7 deleted.");
    EXPECT_EQ(boxes[4].text, "Error Encountered. Schedule id: Not deleted.");
}

TEST_F(CommandsTest, RowLoadShowsABlankForAMissingDrawingPath) {
    f.db.execute("INSERT INTO schedules (name, nextschedule, processed) VALUES ('A', '2009-01-12 00:00:00', 1)");
    const ScheduleDetails d = detailsOf(*commands.table().load(1));
    EXPECT_EQ(d.visioFile, " ");
    EXPECT_EQ(d.nextSchedule, "2009-01-12");
    EXPECT_TRUE(d.processed);
    EXPECT_FALSE(commands.table().load(2).has_value());
}

TEST_F(CommandsTest, FirstDueIsStrictlyEarlierPendingInInsertionOrder) {
    f.db.execute(
        "INSERT INTO schedules (name, nextschedule, processed) VALUES "
        "('Done', '2009-01-10 09:00:00', 1), ('Later', '2009-01-10 10:00:00', 0), "
        "('B', '2009-01-10 09:30:00', 0), ('A', '2009-01-10 09:00:00', 0)");
    const ScheduleTable& table = commands.table();
    EXPECT_FALSE(table.firstDue(readDateTime("2009-01-10 09:00:00")));
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 09:00:01"))->name, "A");
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 10:00:00"))->name, "B");
    table.markProcessed(3, "/r/b.vsdx");
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 10:00:00"))->name, "A");
    EXPECT_EQ(table.load(3)->visioFile, "/r/b.vsdx");
}

struct CalculationTest : ::testing::Test {
    FixedClock clock{readDateTime("2009-01-10 08:15:42")};
    NextTimeEngine engine{clock};

    XmlElement dailyRule() {
        ScheduleSpec spec;
        spec.Occurs_DailyNum = 1;
        spec.Freq_Once_Hr = 9;
        spec.Freq_Once_Time = LocalDateTime::fromTimeOfDay(9, 0, 0);
        spec.Duration_Start_Date = readDateTime("2009-01-01");
        spec.Duration_End_Option = 1;
        return WriteScheduleXml(engine, spec);
    }
};

TEST_F(CalculationTest, ListsTheCountOfFurtherTimesEachFromThePrevious) {
    const auto times = calculateRunTimes(engine, dailyRule(), "2009-01-10 08:00:00", "3");
    ASSERT_TRUE(times);
    ASSERT_EQ(times->future.size(), 3u);
    std::string previous = times->next;
    for (const std::string& t : times->future) {
        EXPECT_GT(readDateTime(t), readDateTime(previous));
        const auto one = calculateRunTimes(engine, dailyRule(), previous, "1");
        EXPECT_EQ(one->next, t);
        previous = t;
    }
}

TEST_F(CalculationTest, CountTexts) {
    EXPECT_EQ(calculateRunTimes(engine, dailyRule(), "2009-01-10", "")->future.size(), 1u);
    EXPECT_TRUE(calculateRunTimes(engine, dailyRule(), "2009-01-10", "0")->future.empty());
    EXPECT_TRUE(calculateRunTimes(engine, dailyRule(), "2009-01-10", "-2")->future.empty());
    EXPECT_EQ(calculateRunTimes(engine, dailyRule(), "2009-01-10", " 2.5 ")->future.size(), 2u);
    EXPECT_THROW(calculateRunTimes(engine, dailyRule(), "2009-01-10", "3x"), NumberTextError);
    EXPECT_THROW(calculateRunTimes(engine, dailyRule(), "2009-01-10", "40000"), NumberOverflowError);
    EXPECT_FALSE(calculateRunTimes(engine, dailyRule(), "next week", "3"));
}

}  // namespace
