// The schedules table, the run-time calculation and Create, Update, Delete.

#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"
#include "schedule/RuleCheck.h"
#include "schedule/RunTimeCalculation.h"
#include "schedule/ScheduleCommands.h"
#include "schedule/ScheduleXml.h"
#include "schedule/SchedulerLog.h"

#include "ProgramFixture.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::ProgramFixture;
using qm::test::readFile;

namespace {

// Tests the checks on schedule details, the save and remove commands of ScheduleCommands over the
// schedules table, the table's due-row queries, and the run-time calculation from a rule built by
// WriteScheduleXml. CommandsTest shares one ProgramFixture database, log and ui between a
// SchedulerLog and ScheduleCommands. The fixture ui records every message box in order, and
// planAnswer sets the reply to the next question. CalculationTest fixes the clock at 2009-01-10
// 08:15:42 and builds a daily 09:00 rule starting 2009-01-01 with end option 1, which several
// calculation cases start from. The details helper gives valid details: a phone number but no
// email, a due time of 2009-01-11 09:00:00, a report path, and not processed.
ScheduleDetails details(std::string name = "Nightly") {
    return ScheduleDetails{std::move(name), "", "555-1234", "", "2009-01-11 09:00:00", "/reports/pay.txt", "", false};
}

// refresh counts how often a command asks the caller to reload its list. Tests use it to tell a
// stored change from one that stored nothing.
struct CommandsTest : ::testing::Test {
    ProgramFixture f;
    SchedulerLog log{f.log, f.program.folder()};
    ScheduleCommands commands{f.db, log, f.ui};
    int refreshes = 0;
    ScheduleCommands::Refresh refresh = [this] { ++refreshes; };

    // Reads the count column as text and converts it with stoll.
    std::int64_t count() const { return std::stoll(f.db.query("SELECT count(*) AS n FROM schedules").front().text("n")); }
};

// Each case spoils one field of otherwise valid details. A blank next-schedule text has a message
// but no field to focus. An email alone is enough contact.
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
        // ASSERT ends the test on a mismatch, so *c.message and failed-> below are read only when
        // both hold a value.
        ASSERT_EQ(failed.has_value(), c.message.has_value()) << c.d.name;
        if (failed) {
            EXPECT_EQ(failed->message, *c.message);
            EXPECT_EQ(failed->focus, c.focus);
        }
    }
    // A name becomes a job folder: nothing that can leave batchjobs.
    for (const char* name : {"..", ".", "a/b", "../x", "a\\b", "a\tb", "a\x7f"}) {
        const auto failed = checkDetails(details(name), "x");
        ASSERT_TRUE(failed.has_value()) << name;
        EXPECT_EQ(failed->focus, DetailField::Name);
    }
}

// Of the three listed times, the one that is not a time is skipped. The date alone is stored at
// midnight, so two rows result.
TEST_F(CommandsTest, CreateAddsOnePendingRowPerListedTimeAndLogsEach) {
    const std::vector<std::string> times = {"2009-01-12 09:00:00", "not a time", "2009-01-13"};
    // The first argument chooses Create. save returns the field to focus, or None when the rows
    // were stored.
    EXPECT_EQ(commands.save(true, details(), "2009-01-11 09:00:00", times, "", refresh), DetailField::None);

    const db::Result rows = f.db.query("SELECT * FROM schedules ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("nextschedule"), "2009-01-12 09:00:00");
    EXPECT_EQ(rows[1].text("nextschedule"), "2009-01-13 00:00:00");  // the full form sorts by time
    EXPECT_EQ(rows[0].text("address"), "");                          // empty text, not Null
    // An unset drawing path is stored as Null, unlike the address, which is stored as empty text.
    EXPECT_TRUE(rows[0].isNull("visiofile"));
    EXPECT_EQ(rows[0].text("processed"), "0");
    // Two messages cover both rows, and the caller is asked to refresh only once.
    EXPECT_EQ(f.ui.texts(), (std::vector<std::string>{"Creating Schedule completed...", "Schedule(s) added"}));
    EXPECT_EQ(refreshes, 1);

    const std::string log = readFile(f.log.processLogPath());
    EXPECT_EQ(readFile(this->log.auditLog()).find("Schedule: Nightly For time:2009-01-12 09:00:00 Built") != std::string::npos, true);
    const auto first = log.find("Form Scheduler ---- General message ---- Schedule: Nightly For time:2009-01-12 09:00:00 Built");
    // The log shows the time as it was listed, without the midnight that the stored row gained.
    const auto second = log.find("Schedule: Nightly For time:2009-01-13 Built");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    // Log lines follow the order of the listed times.
    EXPECT_LT(first, second);
}

// An empty list and a list with only unusable times both add nothing, skip the refresh, and show
// the same message.
TEST_F(CommandsTest, CreateWithNoListedTimesSaysThatNothingWasAdded) {
    commands.save(true, details(), "2009-01-11 09:00:00", {}, "", refresh);
    commands.save(true, details(), "2009-01-11 09:00:00", {"not a time"}, "", refresh);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>(2, "No run times are listed: no schedule was added"));
}

TEST_F(CommandsTest, FailedCheckStoresNothing) {
    // The blank name fails the check, so save returns Name, shows only the check's message and
    // stores nothing.
    EXPECT_EQ(commands.save(true, details(" "), "x", {"2009-01-12"}, "", refresh), DetailField::Name);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Name required"});
}

// Id 40000 does not fit 16 bits, so the update must read the id text with a wider width. The id
// text " 40000 " also carries spaces around it.
TEST_F(CommandsTest, UpdateWritesEveryDetailForIdsBeyondSixteenBits) {
    f.db.execute("INSERT INTO schedules (SCHEDULEID, name, processed) VALUES (40000, 'Old', 0)");
    ScheduleDetails d = details("New");
    d.processed = true;
    // A single-space drawing path is written as given, not turned into Null.
    d.visioFile = " ";
    // On update, the next text "x" and the empty list play no part. The row's next schedule comes
    // from the details, as the check below shows.
    commands.save(false, d, "x", {}, " 40000 ", refresh);

    const auto row = commands.table().load(40000);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "New");
    EXPECT_EQ(row->nextSchedule, "2009-01-11 09:00:00");
    EXPECT_EQ(row->visioFile, " ");
    EXPECT_TRUE(row->processed);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Schedule Updated"});
}

TEST_F(CommandsTest, UpdateAndDeleteOfAnIdWithoutARowSaySo) {
    commands.save(false, details(), "x", {}, "5", refresh);
    f.ui.planAnswer(Answer::Yes);
    // Even after Yes, a missing row gives false and no refresh.
    EXPECT_FALSE(commands.remove(" 5 ", refresh));
    EXPECT_EQ(refreshes, 0);
    // The question puts the id text as typed after "id:", so " 5 " reads "id: 5 ?". The not-found
    // message reads the same for update and delete.
    EXPECT_EQ(f.ui.texts(), (std::vector<std::string>{"Schedule id: 5 not found", "Proceed to Delete schedule id: 5 ?",
                                                      "Schedule id: 5 not found"}));
}

// Neither an empty id nor a next schedule of "tomorrow" may change row 1.
TEST_F(CommandsTest, UpdateWithoutAnIdOrATimeReportsAndKeepsTheRow) {
    f.db.execute("INSERT INTO schedules (name, processed) VALUES ('Old', 0)");
    commands.save(false, details(), "x", {}, "", refresh);
    ScheduleDetails badTime = details();
    badTime.nextSchedule = "tomorrow";
    commands.save(false, badTime, "x", {}, "1", refresh);

    EXPECT_EQ(refreshes, 0);
    ASSERT_EQ(f.ui.texts().size(), 2u);
    // rfind at position 0 checks that each text starts with the prefix.
    for (const std::string& text : f.ui.texts()) EXPECT_EQ(text.rfind("Schedule not updated: ", 0), 0u) << text;
    EXPECT_EQ(commands.table().load(1)->name, "Old");
}

TEST_F(CommandsTest, DeleteAsksThenRemovesOrReports) {
    f.db.execute("INSERT INTO schedules (SCHEDULEID, name, processed) VALUES (7, 'A', 0)");
    // No leaves the row in place. The Yes below removes it and triggers the only refresh.
    f.ui.planAnswer(Answer::No);
    EXPECT_FALSE(commands.remove("7", refresh));
    EXPECT_EQ(count(), 1);

    f.ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(commands.remove("7", refresh));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(refreshes, 1);

    f.ui.planAnswer(Answer::Yes);
    // An empty id still gets the question first, then the error box.
    EXPECT_FALSE(commands.remove("", refresh));

    const auto& boxes = f.ui.boxes();
    // The five boxes are: the question answered No, the question answered Yes, the deleted notice,
    // the question for the empty id, and its error.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "Proceed to Delete schedule id:7?");
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes[2].text, "Schedule id:7 deleted.");
    EXPECT_EQ(boxes[4].text, "Error Encountered. Schedule id: Not deleted.");
}

TEST_F(CommandsTest, RowLoadShowsABlankForAMissingDrawingPath) {
    f.db.execute("INSERT INTO schedules (name, nextschedule, processed) VALUES ('A', '2009-01-12 00:00:00', 1)");
    // detailsOf shows a Null drawing path as a single space and a midnight due time as the date
    // alone.
    const ScheduleDetails d = detailsOf(*commands.table().load(1));
    EXPECT_EQ(d.visioFile, " ");
    EXPECT_EQ(d.nextSchedule, "2009-01-12");
    EXPECT_TRUE(d.processed);
    // An id with no row loads as an empty optional.
    EXPECT_FALSE(commands.table().load(2).has_value());
}

// firstDue takes only pending rows due strictly before the given time, earliest first, then the
// lowest id. At 09:00:00 no row qualifies. At 09:00:01 the two 09:00 rows tie, and A2 (id 4) comes
// before A1 (id 5).
TEST_F(CommandsTest, FirstDueIsStrictlyEarlierPendingByDueTimeThenId) {
    f.db.execute(
        "INSERT INTO schedules (name, nextschedule, processed) VALUES "
        "('Done', '2009-01-10 08:00:00', 1), ('Later', '2009-01-10 10:00:00', 0), "
        "('B', '2009-01-10 09:30:00', 0), ('A2', '2009-01-10 09:00:00', 0), ('A1', '2009-01-10 09:00:00', 0)");
    const ScheduleTable& table = commands.table();
    EXPECT_FALSE(table.firstDue(readDateTime("2009-01-10 09:00:00")));
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 09:00:01"))->name, "A2");
    // markProcessed takes the row out of the queue and stores its drawing path.
    table.markProcessed(4, "/r/a.vsdx");
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 10:00:00"))->name, "A1");
    // An empty drawing path also marks the row processed.
    table.markProcessed(5, "");
    // B at 09:30 is next. Later, due exactly at 10:00, is not strictly earlier and is passed over.
    EXPECT_EQ(table.firstDue(readDateTime("2009-01-10 10:00:00"))->name, "B");
    EXPECT_EQ(table.load(4)->visioFile, "/r/a.vsdx");
}

struct CalculationTest : ::testing::Test {
    FixedClock clock{readDateTime("2009-01-10 08:15:42")};
    NextTimeEngine engine{clock};

    static ScheduleSpec dailySpec() {
        ScheduleSpec spec;
        spec.Occurs_DailyNum = 1;
        spec.Freq_Once_Hr = 9;
        spec.Freq_Once_Time = LocalDateTime::fromTimeOfDay(9, 0, 0);
        spec.Duration_Start_Date = readDateTime("2009-01-01");
        spec.Duration_Start_Year = 2009;
        spec.Duration_Start_Month = 1;
        spec.Duration_Start_Day = 1;
        spec.Duration_End_Option = 1;
        return spec;
    }
    // The rule is the XML that WriteScheduleXml builds from the spec, which calculateRunTimes
    // reads back.
    XmlElement dailyRule() { return WriteScheduleXml(engine, dailySpec()); }
};

// Asks for three further times. Each one must equal the single next time calculated from the time
// before it, so the list advances one run at a time.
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

TEST_F(CalculationTest, AFutureStartIsTheFirstRunAtTheRuleMinute) {
    // Weekly on Mondays at 09:30 from Tuesday 20 January: that Tuesday first.
    ScheduleSpec spec;
    spec.Occurrence = kOccursWeekly;
    spec.Occurs_WeeklyNum = 1;
    // Only index 1 is set, and every expected date is a Monday, so index 1 is Monday.
    spec.Occurs_Weekly_Days[1] = 1;
    spec.Freq_Once_Hr = 9;
    spec.Freq_Once_Min = 30;
    spec.Duration_Start_Year = 2009;
    spec.Duration_Start_Month = 1;
    spec.Duration_Start_Day = 20;
    spec.Duration_Start_Date = readDateTime("2009-01-20 08:15:42");  // the picker's time of day
    spec.Duration_End_Option = 1;
    const auto times = calculateRunTimes(engine, WriteScheduleXml(engine, spec), "2009-01-16 10:00:00", "3");
    ASSERT_TRUE(times);
    // The first run uses the rule's 09:30, not the 08:15:42 on the start date. Later runs are a
    // week apart.
    EXPECT_EQ(times->next, "2009-01-20 09:30:00");
    EXPECT_EQ(times->future,
              (std::vector<std::string>{"2009-01-26 09:30:00", "2009-02-02 09:30:00", "2009-02-09 09:30:00"}));
}

TEST_F(CalculationTest, ListsNothingAfterTheEndOrATimeThatDoesNotMoveOn) {
    ScheduleSpec ending = dailySpec();
    ending.Duration_End_Option = 0;
    ending.Duration_End_Year = 2009;
    ending.Duration_End_Month = 1;
    ending.Duration_End_Day = 12;
    // Starting from 10:00 on the 10th with an end on the 12th, five further times are asked for,
    // but only the 11th and the 12th remain.
    const auto twoLeft = calculateRunTimes(engine, WriteScheduleXml(engine, ending), "2009-01-10 10:00:00", "5");
    EXPECT_EQ(twoLeft->next, "2009-01-11 09:00:00");
    EXPECT_EQ(twoLeft->future, std::vector<std::string>{"2009-01-12 09:00:00"});
    EXPECT_FALSE(twoLeft->ended);

    // From the 13th, past the end, ended is set and both next and future are empty.
    const auto ended = calculateRunTimes(engine, WriteScheduleXml(engine, ending), "2009-01-13 10:00:00", "5");
    EXPECT_TRUE(ended->ended);
    EXPECT_EQ(ended->next, "");
    EXPECT_TRUE(ended->future.empty());

    ScheduleSpec sameDay = dailySpec();
    sameDay.Occurs_DailyNum = 0;  // every 0 days: the same time again
    // Every 0 days gives a next time that never moves on, so the future list stays empty instead
    // of filling with the same time.
    EXPECT_TRUE(calculateRunTimes(engine, WriteScheduleXml(engine, sameDay), "2009-01-10 10:00:00", "3")->future.empty());
}

// good holds valid values for the fields of every option. Each case spoils one field, and the
// problem text must contain that field's label.
TEST(RuleCheckTest, RulesThatCannotMoveOnAreRefusedNamingTheField) {
    ScheduleSpec good;
    good.Occurs_DailyNum = 1;
    good.Occurs_WeeklyNum = 1;
    good.Occurs_Weekly_Days[3] = 1;
    good.Occurs_Monthly_Each_Day = 15;
    good.Occurs_Monthly_Each_Num = 1;
    good.Occurs_Monthly_Every_Num = 1;
    good.Freq_Every_Interval = 2;
    struct Case {
        const char* field;
        void (*spoil)(ScheduleSpec&);
    };
    const Case cases[] = {
        {"Day(s)", [](ScheduleSpec& s) { s.Occurs_DailyNum = 0; }},
        {"Week(s) after Every", [](ScheduleSpec& s) { s.Occurrence = kOccursWeekly; s.Occurs_WeeklyNum = 0; }},
        {"Week(s) on:", [](ScheduleSpec& s) { s.Occurrence = kOccursWeekly; s.Occurs_Weekly_Days = {0, 2, 0, 0, 0, 0, 0}; }},
        {"after Each", [](ScheduleSpec& s) { s.Occurrence = kOccursMonthly; s.Occurs_Monthly_Each_Day = 0; }},
        {"after Day Of", [](ScheduleSpec& s) { s.Occurrence = kOccursMonthly; s.Occurs_Monthly_Each_Num = 0; }},
        {"1st, 2nd", [](ScheduleSpec& s) { s.Occurrence = kOccursMonthly; s.Occurs_MonthlyOption = 1; s.Occurs_Monthly_Every_Week = -1; }},
        {"the day after The", [](ScheduleSpec& s) { s.Occurrence = kOccursMonthly; s.Occurs_MonthlyOption = 1; s.Occurs_Monthly_Every_WeekDay = -1; }},
        {"after of Every", [](ScheduleSpec& s) { s.Occurrence = kOccursMonthly; s.Occurs_MonthlyOption = 1; s.Occurs_Monthly_Every_Num = 0; }},
        {"Occures Every:", [](ScheduleSpec& s) { s.Freq_Option = 1; s.Freq_Every_Interval = 0; }},
    };
    // good passes under each occurrence with either monthly option.
    for (int occurrence : {kOccursDaily, kOccursWeekly, kOccursMonthly}) {
        for (int monthly : {0, 1}) {
            ScheduleSpec s = good;
            s.Occurrence = occurrence;
            s.Occurs_MonthlyOption = monthly;
            EXPECT_EQ(ruleProblem(s), std::nullopt) << occurrence << monthly;
        }
    }
    for (const Case& c : cases) {
        ScheduleSpec s = good;
        c.spoil(s);
        const auto problem = ruleProblem(s);
        ASSERT_TRUE(problem) << c.field;
        EXPECT_NE(problem->find(c.field), std::string::npos) << *problem;
    }
    // Fields of options not chosen do not count.
    ScheduleSpec daily = good;
    daily.Occurs_WeeklyNum = 0;
    daily.Freq_Every_Interval = 0;
    EXPECT_EQ(ruleProblem(daily), std::nullopt);
}

TEST_F(CalculationTest, CountTexts) {
    // An empty count gives one further time, and zero or a negative count gives none.
    EXPECT_EQ(calculateRunTimes(engine, dailyRule(), "2009-01-10", "")->future.size(), 1u);
    EXPECT_TRUE(calculateRunTimes(engine, dailyRule(), "2009-01-10", "0")->future.empty());
    EXPECT_TRUE(calculateRunTimes(engine, dailyRule(), "2009-01-10", "-2")->future.empty());
    // " 2.5 " is trimmed and rounds half to even to 2.
    EXPECT_EQ(calculateRunTimes(engine, dailyRule(), "2009-01-10", " 2.5 ")->future.size(), 2u);
    // Unlike leadingNumber, the count refuses trailing text.
    EXPECT_THROW(calculateRunTimes(engine, dailyRule(), "2009-01-10", "3x"), NumberTextError);
    // 40000 overflows the width the count is read into.
    EXPECT_THROW(calculateRunTimes(engine, dailyRule(), "2009-01-10", "40000"), NumberOverflowError);
    // A start time that cannot be read gives an empty result instead of a throw.
    EXPECT_FALSE(calculateRunTimes(engine, dailyRule(), "next week", "3"));
}

}  // namespace
