// The next-run-time computation, driven through the rule element the way
// the scheduler drives it: each run is computed from the one before.

#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/ScheduleXml.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qm;

namespace {

// Every helper's fixed clock reads this time. A rule that has ended answers with it minus one
// hour.
const char* const kNow = "2009-01-01 12:00:00";
const char* const kEndedAnswer = "2009-01-01 11:00:00";  // now minus one hour
// Duration_End_Option 1 keeps a rule from ever ending, so the cases can ignore end dates. The
// trailing space lets more attributes follow.
const std::string kNoEnd = "Duration_End_Option=\"1\" ";

// Drives the engine the way the scheduler does: one engine and one parsed rule per call. Each step
// writes the previous answer into LastActionDateTime before asking again, and the first step
// starts from last. Answers are kept as dateTimeText, so a midnight result shows as a bare date.
std::vector<std::string> chain(const std::string& attributes, const std::string& last, int count) {
    const FixedClock clock(readDateTime(kNow));
    NextTimeEngine engine(clock);
    XmlElement rule = LoadXmlElement("<schedule " + attributes + "/>");
    // Any other name means the attribute text did not give the intended element; the attributes
    // are streamed to show which case it was.
    EXPECT_EQ(rule.name(), "schedule") << attributes;
    std::vector<std::string> runs;
    std::string previous = last;
    for (int i = 0; i < count; ++i) {
        rule.setAttribute("LastActionDateTime", previous);
        previous = dateTimeText(engine.GetNextActionTime(rule));
        runs.push_back(previous);
    }
    return runs;
}

// A single step of chain from last.
std::string next(const std::string& attributes, const std::string& last) { return chain(attributes, last, 1)[0]; }

using Runs = std::vector<std::string>;

// Every 2 weeks: from Wednesday the 14th, Thursday the 15th is still in the same week; after it
// the rule wraps to the first chosen day two weeks on, Monday the 26th. Every 2 hours: EndHr 5
// with Endampm 1 is 17:00, so 16:20 plus 2 h passes the end, and the next run is the window start
// of the next day, 08:00, from which the steps continue. Every 90 minutes: 23:00 plus 90 min
// passes 23:45 and rolls to 22:00.
TEST(NextTimeEngineTest, WorkedExamples) {
    // Every 2 weeks on Monday and Thursday at 09:30.
    EXPECT_EQ(chain(kNoEnd + R"(Occurrence="1" Occurs_WeeklyNum="2" Monday="1" Thursday="1" Freq_Once_Hr="9"
                      Freq_Once_Min="30")", "2009-01-14 10:00:00", 5),
              (Runs{"2009-01-15 09:30:00", "2009-01-26 09:30:00", "2009-01-29 09:30:00", "2009-02-09 09:30:00",
                    "2009-02-12 09:30:00"}));
    // Daily, every 2 hours inside 08:00 to 17:00.
    EXPECT_EQ(chain(kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="2" Freq_Every_StartHr="8" Freq_Every_EndHr="5"
                      Freq_Every_Endampm="1")", "2009-01-16 10:20:00", 6),
              (Runs{"2009-01-16 12:20:00", "2009-01-16 14:20:00", "2009-01-16 16:20:00", "2009-01-17 08:00:00",
                    "2009-01-17 10:00:00", "2009-01-17 12:00:00"}));
    // Daily, every 90 minutes inside 22:00 to 23:45: the candidate past midnight rolls over.
    EXPECT_EQ(next(kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="90" Freq_Every_Interval_HrMin="1"
                     Freq_Every_StartHr="10" Freq_Every_Startampm="1" Freq_Every_EndHr="11" Freq_Every_EndMin="45"
                     Freq_Every_Endampm="1")", "2009-01-16 23:00:00"),
              "2009-01-17 22:00:00");
    // Monthly on day 15 at 06:00, from after and from before the 15th.
    const std::string day15 = kNoEnd + R"(Occurrence="2" Occurs_Monthly_Each_Day="15" Occurs_Monthly_Each_Num="1"
                                          Freq_Once_Hr="6")";
    // The month count is added and then the day is set, so from 16 January the first run is 15
    // February.
    EXPECT_EQ(chain(day15, "2009-01-16 10:00:00", 3),
              (Runs{"2009-02-15 06:00:00", "2009-03-15 06:00:00", "2009-04-15 06:00:00"}));
    // Starting before the 15th does not give 15 January, because the month step is taken whatever
    // the day.
    EXPECT_EQ(next(day15, "2009-01-10 10:00:00"), "2009-02-15 06:00:00");
    // The last Friday and the 2nd Monday of every month.
    const std::string ordinal = kNoEnd + R"(Occurrence="2" Occurs_MonthlyOption="1" Occurs_Monthly_Every_Num="1"
                                            Freq_Once_Hr="6" )";
    // Occurs_Monthly_Every_Week counts from 0 and uses 4 for the last; weekday 5 is Friday. The
    // last Fridays of February, March and April 2009 are the 27th, the 27th and the 24th.
    EXPECT_EQ(chain(ordinal + R"(Occurs_Monthly_Every_Week="4" Occurs_Monthly_Every_WeekDay="5")",
                    "2009-01-16 10:00:00", 3),
              (Runs{"2009-02-27 06:00:00", "2009-03-27 06:00:00", "2009-04-24 06:00:00"}));
    // Week 1 is the second and weekday 1 is Monday: 9 February, 9 March and 13 April.
    EXPECT_EQ(chain(ordinal + R"(Occurs_Monthly_Every_Week="1" Occurs_Monthly_Every_WeekDay="1")",
                    "2009-01-16 10:00:00", 3),
              (Runs{"2009-02-09 06:00:00", "2009-03-09 06:00:00", "2009-04-13 06:00:00"}));
    // The first run is the start day itself, then the pattern takes over.
    EXPECT_EQ(chain(kNoEnd + R"(Occurrence="1" Occurs_WeeklyNum="1" Monday="1" Freq_Once_Hr="9" Freq_Once_Min="30"
                      Duration_Start_Year="2009" Duration_Start_Month="1" Duration_Start_Day="20")",
                    "2009-01-16 10:00:00", 4),
              (Runs{"2009-01-20 09:30:00", "2009-01-26 09:30:00", "2009-02-02 09:30:00", "2009-02-09 09:30:00"}));
    // Daily at 08:00 ending on 17 January.
    EXPECT_EQ(next(R"(Freq_Once_Hr="8" Duration_End_Year="2009" Duration_End_Month="1" Duration_End_Day="17")",
                   "2009-01-17 08:00:00"),
              kEndedAnswer);
}

// One single-step expectation; what labels the failure message.
struct Case {
    const char* what;
    std::string rule;
    const char* last;
    const char* expected;
};

// Each case goes through next, so it gets its own engine and clock.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(next(c.rule, c.last), c.expected) << c.what;
}

// hourly steps one hour at a time inside a window from 08:00 to 17:00.
TEST(NextTimeEngineTest, TimesWithinTheDay) {
    const std::string hourly = kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_StartHr="8"
                                           Freq_Every_EndHr="5" Freq_Every_Endampm="1" )";
    // The window end is exclusive. 15:59:59 plus an hour stays at 16:59:59, while 16:00 plus an
    // hour equals 17:00 and rolls to the window start, two days on when Occurs_DailyNum is 2.
    // EndHr 12 with the PM flag ends the window at 24:00. Freq_Once_Hr 12 with Freq_Once_AMPM 1 is
    // also 24:00, which after the one-day step lands at midnight two days on.
    expectCases({
        {"once a day never the same day", kNoEnd + R"(Freq_Once_Hr="9" Freq_Once_Min="30")", "2009-01-16 08:00:00",
         "2009-01-17 09:30:00"},
        {"the window start is not enforced before a roll-over", hourly, "2009-01-16 05:00:00", "2009-01-16 06:00:00"},
        {"a candidate at the window end rolls over", hourly + R"(Occurs_DailyNum="2")", "2009-01-16 16:00:00",
         "2009-01-18 08:00:00"},
        {"a candidate just before the window end stays", hourly, "2009-01-16 15:59:59", "2009-01-16 16:59:59"},
        {"a window ending at 24:00 keeps 23:30",
         kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_StartHr="6" Freq_Every_EndHr="12"
                     Freq_Every_Endampm="1")",
         "2009-01-16 22:30:00", "2009-01-16 23:30:00"},
        {"a window ending at 24:00 rolls over at midnight",
         kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_StartHr="6" Freq_Every_EndHr="12"
                     Freq_Every_Endampm="1")",
         "2009-01-16 23:00:00", "2009-01-17 06:00:00"},
        {"a unit of -1 means minutes",
         kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="20" Freq_Every_Interval_HrMin="-1" Freq_Every_EndHr="11"
                     Freq_Every_Endampm="1")",
         "2009-01-16 10:00:00", "2009-01-16 10:20:00"},
        {"noon is hour 12 without the flag", kNoEnd + R"(Freq_Once_Hr="12")", "2009-01-16 08:00:00",
         "2009-01-17 12:00:00"},
        {"the once time 24:00 carries into the day after", kNoEnd + R"(Freq_Once_Hr="12" Freq_Once_AMPM="1")",
         "2009-01-16 08:00:00", "2009-01-18"},
    });
}

// The engine does not force its answer past the last run. A zero step, an empty day set or an
// unknown Occurrence can answer a time at or before LastActionDateTime.
TEST(NextTimeEngineTest, DegenerateRulesStayLiteral) {
    const std::string onceAt9 = kNoEnd + R"(Freq_Once_Hr="9" )";
    // In the reversed window, start 17:00 and end 08:00, 10:00 plus an hour is already past the
    // end, so it rolls to the next day's start at 17:00.
    expectCases({
        {"a step of 0 days goes back to the once time", onceAt9 + R"(Occurs_DailyNum="0")", "2009-01-16 10:00:00",
         "2009-01-16 09:00:00"},
        {"an interval of 0 gives the same time",
         kNoEnd + R"(Freq_Option="1" Freq_Every_EndHr="5" Freq_Every_Endampm="1")", "2009-01-16 10:20:00",
         "2009-01-16 10:20:00"},
        {"weekly with no day stays on the day", onceAt9 + R"(Occurrence="1" Occurs_WeeklyNum="1")",
         "2009-01-16 10:00:00", "2009-01-16 09:00:00"},
        {"weekly every 0 weeks goes back within the week",
         onceAt9 + R"(Occurrence="1" Occurs_WeeklyNum="0" Tuesday="1")", "2009-01-16 10:00:00",
         "2009-01-13 09:00:00"},
        {"a month count of 0 stays in the month",
         onceAt9 + R"(Occurrence="2" Occurs_Monthly_Each_Day="3" Occurs_Monthly_Each_Num="0")",
         "2009-01-16 10:00:00", "2009-01-03 09:00:00"},
        {"a window that ends before it starts",
         kNoEnd + R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_StartHr="5" Freq_Every_Startampm="1"
                     Freq_Every_EndHr="8")",
         "2009-01-16 10:00:00", "2009-01-17 17:00:00"},
        {"an unknown pattern takes no day step", onceAt9 + R"(Occurrence="3")", "2009-01-16 10:00:00",
         "2009-01-16 09:00:00"},
    });
}

// A weekday attribute takes part only with the value 1, and weeks begin on Sunday.
TEST(NextTimeEngineTest, WeeklyDays) {
    const std::string weekly = kNoEnd + R"(Occurrence="1" Freq_Once_Hr="9" )";
    // From Wednesday the 14th, Saturday the 17th is later in the same week, so there is no week
    // step. From Saturday the 17th no chosen day is left, so the rule jumps 3 weeks from the week
    // of the 11th to the week of 1 February and takes its Monday, the 2nd. With one chosen
    // weekday, a run moves a whole week.
    expectCases({
        {"a later day this week", weekly + R"(Occurs_WeeklyNum="3" Monday="1" Saturday="1")",
         "2009-01-14 10:00:00", "2009-01-17 09:00:00"},
        {"wrap to the first day, on by the week count", weekly + R"(Occurs_WeeklyNum="3" Monday="1" Wednesday="1")",
         "2009-01-17 10:00:00", "2009-02-02 09:00:00"},
        {"the same weekday only, a week on", weekly + R"(Occurs_WeeklyNum="1" Friday="1")", "2009-01-16 10:00:00",
         "2009-01-23 09:00:00"},
        {"Sunday is the first day of the week", weekly + R"(Occurs_WeeklyNum="1" Sunday="1")",
         "2009-01-17 10:00:00", "2009-01-18 09:00:00"},
        {"a greyed day does not take part", weekly + R"(Occurs_WeeklyNum="1" Tuesday="2" Thursday="1")",
         "2009-01-12 10:00:00", "2009-01-15 09:00:00"},
    });
}

// rule builds a monthly day-of-month rule at 06:00 from a day and a month count.
TEST(NextTimeEngineTest, MonthlyDayOfMonth) {
    const auto rule = [](const char* day, const char* months) {
        return kNoEnd + R"(Occurrence="2" Freq_Once_Hr="6" Occurs_Monthly_Each_Day=")" + day +
               R"(" Occurs_Monthly_Each_Num=")" + months + "\"";
    };
    // The day carries as in fromDate: 31 February 2009 becomes 3 March, and day 0 two months after
    // January is the last day of February.
    expectCases({
        {"day 31 in a short month carries", rule("31", "1"), "2009-01-16 10:00:00", "2009-03-03 06:00:00"},
        {"day 29 in a leap February", rule("29", "1"), "2012-01-16 10:00:00", "2012-02-29 06:00:00"},
        {"day 29 without a leap year", rule("29", "1"), "2009-01-16 10:00:00", "2009-03-01 06:00:00"},
        {"day 0 is the last day of the month in between", rule("0", "2"), "2009-01-16 10:00:00",
         "2009-02-28 06:00:00"},
        {"a month count crossing the year", rule("28", "3"), "2009-11-30 10:00:00", "2010-02-28 06:00:00"},
    });
}

TEST(NextTimeEngineTest, MonthlyOrdinalWeekdays) {
    // February 2009 starts on a Sunday and ends on Saturday the 28th; June
    // 2009 starts on a Monday and ends on Tuesday the 30th.
    const auto rule = [](const char* week, const char* weekday) {
        // rule builds a monthly ordinal rule from list positions. Week 0 to 3 is the first to
        // fourth and 4 is the last. Weekday 0 to 6 is Sunday to Saturday, 7 is any day, 8 a
        // weekday and 9 a weekend day.
        return kNoEnd + R"(Occurrence="2" Occurs_MonthlyOption="1" Occurs_Monthly_Every_Num="1" Freq_Once_Hr="6"
                           Occurs_Monthly_Every_Week=")" + week + R"(" Occurs_Monthly_Every_WeekDay=")" + weekday + "\"";
    };
    // From mid-January every case lands in February 2009, and from mid-May in June 2009.
    const char* jan = "2009-01-16 10:00:00";
    const char* may = "2009-05-16 10:00:00";
    // Last Wednesday stays in June even though 1 July is a Wednesday. The last weekday of February
    // is Friday the 27th because the 28th is a Saturday.
    expectCases({
        {"1st Sunday on the first", rule("0", "0"), jan, "2009-02-01 06:00:00"},
        {"1st Saturday", rule("0", "6"), jan, "2009-02-07 06:00:00"},
        {"3rd Wednesday", rule("2", "3"), jan, "2009-02-18 06:00:00"},
        {"4th Saturday", rule("3", "6"), jan, "2009-02-28 06:00:00"},
        {"1st Sunday after the first", rule("0", "0"), may, "2009-06-07 06:00:00"},
        {"Last Saturday on the last day", rule("4", "6"), jan, "2009-02-28 06:00:00"},
        {"Last Sunday", rule("4", "0"), jan, "2009-02-22 06:00:00"},
        {"Last Wednesday never in the next month", rule("4", "3"), may, "2009-06-24 06:00:00"},
        {"Last Tuesday on the last day", rule("4", "2"), may, "2009-06-30 06:00:00"},
        {"1st day", rule("0", "7"), may, "2009-06-01 06:00:00"},
        {"4th day", rule("3", "7"), may, "2009-06-04 06:00:00"},
        {"Last day", rule("4", "7"), jan, "2009-02-28 06:00:00"},
        {"1st weekday", rule("0", "8"), jan, "2009-02-02 06:00:00"},
        {"3rd weekday", rule("2", "8"), may, "2009-06-03 06:00:00"},
        {"Last weekday before a weekend end", rule("4", "8"), jan, "2009-02-27 06:00:00"},
        {"Last weekday", rule("4", "8"), may, "2009-06-30 06:00:00"},
        {"1st weekend day", rule("0", "9"), jan, "2009-02-01 06:00:00"},
        {"2nd weekend day", rule("1", "9"), may, "2009-06-07 06:00:00"},
        {"Last weekend day", rule("4", "9"), may, "2009-06-28 06:00:00"},
        // Unchosen list entries keep the plain position arithmetic.
        {"no weekday: the Saturday on or after the position", rule("1", "-1"), may, "2009-06-13 06:00:00"},
        {"no weekday, Last: the Saturday on or after the last day", rule("4", "-1"), may, "2009-07-04 06:00:00"},
        {"no ordinal: a week before the first", rule("-1", "3"), may, "2009-05-27 06:00:00"},
        {"no ordinal, weekend entry", rule("-1", "9"), may, "2009-06-02 06:00:00"},
        {"no ordinal, weekday entry", rule("-1", "8"), may, "2009-05-25 06:00:00"},
    });
}

// start makes 20 January 2009 the start day and end makes it the end day. end leaves out kNoEnd,
// so its end date applies.
TEST(NextTimeEngineTest, StartAndEndOfTheRule) {
    const std::string start = R"(Freq_Once_Hr="9" Duration_Start_Year="2009" Duration_Start_Month="1"
                                 Duration_Start_Day="20" )";
    const std::string end = R"(Freq_Once_Hr="9" Duration_End_Year="2009" Duration_End_Month="1"
                               Duration_End_Day="20" )";
    // A last run before the start day gives the start day at the once time; from the start day
    // itself, midnight included, the daily step applies. In the every-minute cases, 23:59 on the
    // end date is kept, while the next minute, 00:00 on the 21st, has ended.
    expectCases({
        {"before the start day: the first run", kNoEnd + start, "2009-01-19 23:59:59", "2009-01-20 09:00:00"},
        {"midnight of the start day counts as on it", kNoEnd + start, "2009-01-20", "2009-01-21 09:00:00"},
        {"the first run ignores the day pattern", kNoEnd + start + R"(Occurrence="1" Friday="1")", "2009-01-16",
         "2009-01-20 09:00:00"},
        {"a run on the end date is kept", end, "2009-01-19 10:00:00", "2009-01-20 09:00:00"},
        {"end option 2 also ends the rule", end + R"(Duration_End_Option="2")", "2009-01-20 10:00:00", kEndedAnswer},
        {"end option 1 never ends", end + R"(Duration_End_Option="1")", "2009-01-20 10:00:00",
         "2009-01-21 09:00:00"},
        {"every option: a run at 23:59 on the end date is kept",
         R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_Interval_HrMin="1" Freq_Every_EndHr="12"
            Freq_Every_Endampm="1" Duration_End_Year="2009" Duration_End_Month="1" Duration_End_Day="20")",
         "2009-01-20 23:58:00", "2009-01-20 23:59:00"},
        {"every option: a minute later has ended",
         R"(Freq_Option="1" Freq_Every_Interval="1" Freq_Every_Interval_HrMin="1" Freq_Every_EndHr="12"
            Freq_Every_Endampm="1" Duration_End_Year="2009" Duration_End_Month="1" Duration_End_Day="20")",
         "2009-01-20 23:59:00", kEndedAnswer},
        {"an element without attributes has long ended", "", "2009-01-16 10:00:00", kEndedAnswer},
    });
}

// The last run already lies after the end date, so the engine answers the ended time at once and
// sets ended(), leaving Freq_Rollover at 0.
TEST(NextTimeEngineTest, EndedOnEntryAnswersWithoutMovingAndSetsTheFlag) {
    const FixedClock clock(readDateTime(kNow));
    NextTimeEngine engine(clock);
    const XmlElement rule = LoadXmlElement(R"(<schedule LastActionDateTime="2009-01-21 00:00:00"
        Freq_Once_Hr="9" Duration_End_Year="2009" Duration_End_Month="1" Duration_End_Day="20"/>)");
    EXPECT_EQ(dateTimeText(engine.GetNextActionTime(rule)), kEndedAnswer);
    EXPECT_TRUE(engine.ended());
    EXPECT_EQ(engine.NextTimeSpec.Freq_Rollover, 0);  // no step ran

    // A later call with an open rule clears the ended flag, and NextTimeElement then refers to the
    // node of the element just passed.
    const XmlElement open = LoadXmlElement(R"(<schedule LastActionDateTime="2009-01-16" Duration_End_Option="1"/>)");
    engine.GetNextActionTime(open);
    EXPECT_FALSE(engine.ended());
    EXPECT_EQ(engine.NextTimeElement.node(), open.node());
}

// With no argument, GetNextActionTime steps on from the engine's own record of its last answer, 17
// to 18 January, not from the rule's LastActionDateTime of the 16th.
TEST(NextTimeEngineTest, WithoutAnElementItGoesOnFromTheRecord) {
    const FixedClock clock(readDateTime(kNow));
    NextTimeEngine engine(clock);
    const XmlElement rule = LoadXmlElement(
        R"(<schedule LastActionDateTime="2009-01-16 10:00:00" Duration_End_Option="1" Freq_Once_Hr="6"/>)");
    EXPECT_EQ(dateTimeText(engine.GetNextActionTime(rule)), "2009-01-17 06:00:00");
    EXPECT_EQ(dateTimeText(engine.GetNextActionTime()), "2009-01-18 06:00:00");
    EXPECT_EQ(engine.NextTimeSpec.Freq_Rollover, -1);

    // A rule that fails to read leaves the record as it was, but the element is kept.
    const XmlElement bad = LoadXmlElement(R"(<schedule Occurs_DailyNum="40000"/>)");
    // The call throws, yet NextTimeElement already points at the bad element. The record still
    // holds the earlier rule and the 18th, so the next call with no argument gives the 19th at
    // 06:00.
    EXPECT_ANY_THROW(engine.GetNextActionTime(bad));
    EXPECT_EQ(engine.NextTimeElement.node(), bad.node());
    EXPECT_EQ(dateTimeText(engine.GetNextActionTime()), "2009-01-19 06:00:00");
}

// WriteScheduleXml turns an edited ScheduleSpec into an element whose NextActionDateTime the
// engine fills in. With no time attributes, the first run is the start date itself, time of day
// included.
TEST(NextTimeEngineTest, AnEditedRuleWithoutTimesStartsOnItsStartDate) {
    const FixedClock clock(readDateTime(kNow));
    NextTimeEngine engine(clock);
    ScheduleSpec edited;
    edited.Occurs_DailyNum = 1;
    edited.Duration_Start_Date = readDateTime("2009-01-16 10:20:30");  // a picker keeps its time of day
    edited.Duration_End_Option = 1;
    const XmlElement e = WriteScheduleXml(engine, edited);
    EXPECT_EQ(e.attribute("NextActionDateTime"), "2009-01-16 10:20:30");

    edited.Duration_End_Option = 0;
    edited.Duration_End_Date = readDateTime("2009-01-15");
    // An end date before the start date gives the ended answer.
    EXPECT_EQ(WriteScheduleXml(engine, edited).attribute("NextActionDateTime"), kEndedAnswer);
}

// 30000 days from 9990 passes 9999-12-31, so the step throws DateRangeError.
TEST(NextTimeEngineTest, StepsPushedOutOfRangeAreErrors) {
    EXPECT_THROW(next(kNoEnd + R"(Freq_Once_Hr="9" Occurs_DailyNum="30000")", "9990-01-01"), DateRangeError);
}

}  // namespace
