// The rule's XML form: the DOM helpers, the writer and the reader.

#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"
#include "schedule/ScheduleXml.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

const FixedClock kClock(readDateTime("2009-01-10 08:15:42"));

// Parses the text and reads it as a rule against the fixed clock. Parse failures go through the
// error element, which has none of the rule attributes.
ScheduleSpec read(const std::string& xml) { return ReadScheduleXml(LoadXmlElement(xml), kClock); }

// Loading never throws. Bad or empty text yields an element named "error" with a non-empty msg and
// a non-zero id.
TEST(XmlElementTest, LoadGivesTheDocumentElementOrAnErrorElement) {
    const XmlElement rule = LoadXmlElement("<schedule a=\"1\"/>");
    EXPECT_EQ(rule.name(), "schedule");
    EXPECT_EQ(rule.attribute("a"), "1");

    const XmlElement error = LoadXmlElement("<broken");
    EXPECT_EQ(error.name(), "error");
    EXPECT_FALSE(GetAttributeOrDefault(error, "msg", "").empty());
    EXPECT_NE(readNumber<std::int32_t>(GetAttributeOrDefault(error, "id", "0")), 0);
    EXPECT_TRUE(error.node().parent() == error.document()->root());  // in a fresh document of its own
    EXPECT_EQ(LoadXmlElement("").name(), "error");
}

TEST(XmlElementTest, AnElementKeepsItsDocumentAlive) {
    XmlElement child;
    {
        const XmlElement parent = LoadXmlElement("<schedule/>");
        child = CreateChildElement(parent, "part", true);
        child.setAttribute("x", "y");
    }
    EXPECT_EQ(child.name(), "part");
    EXPECT_EQ(child.node().parent().name(), std::string("schedule"));
    EXPECT_EQ(child.attribute("x"), "y");

    // With an empty parent, CreateChildElement starts a new document of its own.
    const XmlElement alone = CreateChildElement(XmlElement{}, "alone", true);
    EXPECT_EQ(alone.name(), "alone");
    EXPECT_NE(alone.document(), child.document());
}

// "---" counts as missing and gives the default, but an empty attribute is a real value and is
// returned as "".
TEST(XmlElementTest, AttributeOrDefault) {
    const XmlElement e = LoadXmlElement("<schedule a=\"5\" b=\"---\" c=\"\"/>");
    EXPECT_EQ(GetAttributeOrDefault(e, "a", "d"), "5");
    EXPECT_EQ(GetAttributeOrDefault(e, "b", "d"), "d");
    EXPECT_EQ(GetAttributeOrDefault(e, "c", "d"), "");
    EXPECT_EQ(GetAttributeOrDefault(e, "missing", "d"), "d");
    EXPECT_EQ(GetAttributeOrDefault(XmlElement{}, "a", "d"), "d");
}

// Weekly every 2 weeks on Monday and Thursday, once at 14:30, from 14
// January 2009, with no end date.
ScheduleSpec fortnightlyRule() {
    ScheduleSpec s;
    s.Occurrence = kOccursWeekly;
    s.Occurs_DailyNum = 1;
    s.Occurs_WeeklyNum = 2;
    // Index 0 is Sunday in the writer's order, so indexes 1 and 4 are Monday and Thursday.
    s.Occurs_Weekly_Days[1] = 1;
    s.Occurs_Weekly_Days[4] = 1;
    s.Occurs_Monthly_Each_Num = 1;
    s.Occurs_Monthly_Every_Week = -1;
    s.Occurs_Monthly_Every_WeekDay = -1;
    s.Freq_Once_Hr = 2;
    s.Freq_Once_Min = 30;
    s.Freq_Once_AMPM = 1;
    s.Freq_Every_Interval_HrMin = -1;
    // 11:45 with the flag set becomes 23:45 on reading.
    s.Freq_Every_EndHr = 11;
    s.Freq_Every_EndMin = 45;
    s.Freq_Every_Endampm = 1;
    // The start and end dates are set both as whole dates and as month, day and year. The writer
    // emits only the split fields, and the reader rebuilds the dates from them.
    s.Duration_Start_Date = LocalDateTime::fromDate(2009, 1, 14);
    s.Duration_Start_Month = 1;
    s.Duration_Start_Day = 14;
    s.Duration_Start_Year = 2009;
    s.Duration_End_Option = 1;
    s.Duration_End_Date = LocalDateTime::fromDate(2009, 1, 15);
    s.Duration_End_Month = 1;
    s.Duration_End_Day = 15;
    s.Duration_End_Year = 2009;
    return s;
}

// NextActionDateTime is computed by the engine from the fixed clock and written before the rule
// fields. The day flags are written under weekday names. LastActionDateTime and the whole-date
// fields are not written, which leaves 38 attributes. The start-time fields are written as
// time-only text.
TEST(ScheduleXmlTest, WriterSetsTheAttributesInOrderWithTheNextRunFirst) {
    NextTimeEngine engine(kClock);
    const XmlElement e = WriteScheduleXml(engine, fortnightlyRule());
    EXPECT_EQ(e.xml(),
              "<schedule NextActionDateTime=\"2009-01-14\" Occurrence=\"1\" Occurs_DailyNum=\"1\" "
              "Occurs_WeeklyNum=\"2\" Sunday=\"0\" Monday=\"1\" Tuesday=\"0\" Wednesday=\"0\" Thursday=\"1\" "
              "Friday=\"0\" Saturday=\"0\" Occurs_MonthlyOption=\"0\" Occurs_Monthly_Each_Day=\"0\" "
              "Occurs_Monthly_Each_Num=\"1\" Occurs_Monthly_Every_Num=\"0\" Occurs_Monthly_Every_Week=\"-1\" "
              "Occurs_Monthly_Every_WeekDay=\"-1\" Freq_Option=\"0\" Freq_Once_Hr=\"2\" Freq_Once_Min=\"30\" "
              "Freq_Once_AMPM=\"1\" Freq_Every_Interval=\"0\" Freq_Every_Interval_HrMin=\"-1\" "
              "Freq_Every_StartHr=\"0\" Freq_Every_StartMin=\"0\" Freq_Every_Startampm=\"0\" "
              "Freq_Every_EndHr=\"11\" Freq_Every_EndMin=\"45\" Freq_Every_Endampm=\"1\" "
              "Freq_Every_StartTime=\"00:00:00\" Freq_BuildStartTime=\"00:00:00\" Duration_Start_Month=\"1\" "
              "Duration_Start_Day=\"14\" Duration_Start_Year=\"2009\" Duration_End_Option=\"1\" "
              "Duration_End_Month=\"1\" Duration_End_Day=\"15\" Duration_End_Year=\"2009\"/>");
    EXPECT_EQ(e.attributes().size(), 38u);
    // The writer left its computation in the engine's record.
    EXPECT_EQ(dateTimeText(engine.NextTimeSpec.NextActionDateTime), "2009-01-14");
}

// Only fields that were never written need a fix-up. LastActionDateTime comes from the clock. The
// once time and build start are rebuilt from 2:30 with the afternoon flag as 14:30, and the every
// end time from 11:45 with the flag as 23:45.
TEST(ScheduleXmlTest, WrittenRuleReadsBackWithItsTimesRebuilt) {
    NextTimeEngine engine(kClock);
    const ScheduleSpec original = fortnightlyRule();
    const ScheduleSpec back = ReadScheduleXml(WriteScheduleXml(engine, original), kClock);

    ScheduleSpec expected = original;
    expected.LastActionDateTime = kClock.now();
    expected.NextActionDateTime = readDateTime("2009-01-14");
    expected.Freq_Once_Time = expected.Freq_BuildStartTime = readDateTime("14:30:00");
    expected.Freq_Every_EndTime = readDateTime("23:45:00");
    EXPECT_EQ(back, expected);
}

// With no attributes, both run times take the clock's time, Occurs_DailyNum defaults to 1, and
// both duration dates take the reader's default date. Every other field keeps its ScheduleSpec
// default.
TEST(ScheduleXmlTest, AnElementWithoutAttributesReadsAsDefaults) {
    const ScheduleSpec s = read("<schedule/>");
    ScheduleSpec expected;
    expected.LastActionDateTime = expected.NextActionDateTime = kClock.now();
    expected.Occurs_DailyNum = 1;
    expected.Duration_Start_Date = expected.Duration_End_Date = readDateTime("1999-11-30");
    EXPECT_EQ(s, expected);
    // "---" marks a value not yet read: the default again.
    EXPECT_EQ(read("<schedule Occurs_DailyNum=\"---\" LastActionDateTime=\"---\"/>"), expected);
}

// Worked cases. "2.5" rounds to 2 and "3.5" rounds to 4, so halves go to the even number. "12abc"
// keeps its leading 12, and "abc" reads as 0. End hour 25 and minute -30 are added up to 24:30,
// that is 00:30 the day after the zero date. Month 14 of 2009 is February 2010, and day 31 of that
// month runs on to 3 March.
TEST(ScheduleXmlTest, NumbersAndTimesAsTheReaderTakesThem) {
    const ScheduleSpec s = read(
        "<schedule Occurs_DailyNum=\"2.5\" Occurs_WeeklyNum=\"3.5\" Occurs_Monthly_Each_Day=\"12abc\" "
        "Occurs_Monthly_Each_Num=\"abc\" Occurs_Monthly_Every_Week=\"-1\" Freq_Option=\"1\" "
        "Freq_Every_StartHr=\"12\" Freq_Every_Startampm=\"1\" Freq_Every_EndHr=\"25\" Freq_Every_EndMin=\"-30\" "
        "Duration_Start_Year=\"2009\" Duration_Start_Month=\"14\" Duration_Start_Day=\"31\"/>");
    EXPECT_EQ(s.Occurs_DailyNum, 2);
    EXPECT_EQ(s.Occurs_WeeklyNum, 4);
    EXPECT_EQ(s.Occurs_Monthly_Each_Day, 12);
    EXPECT_EQ(s.Occurs_Monthly_Each_Num, 0);
    EXPECT_EQ(s.Occurs_Monthly_Every_Week, -1);
    // Afternoon flag with hour 12 is 24:00, the day after the zero date.
    EXPECT_EQ(dateTimeText(s.Freq_Every_StartTime), "1899-12-31");
    EXPECT_EQ(s.Freq_BuildStartTime, s.Freq_Every_StartTime);
    EXPECT_EQ(s.Freq_Once_Time, LocalDateTime{});  // not reached with the every option
    EXPECT_EQ(dateTimeText(s.Freq_Every_EndTime), "1899-12-31 00:30:00");
    EXPECT_EQ(dateTimeText(s.Duration_Start_Date), "2010-03-03");
}

// Hours 0 to 12 are stored as they are with the flag clear, so stored 12 with flag 0 is noon.
// Hours 13 to 23 drop 12 and set the flag. Each case is checked to convert back to the same time
// of day.
TEST(ScheduleXmlTest, TwelveHourForm) {
    struct Case {
        int hour;
        std::int16_t stored;
        std::int32_t afternoon;
    } cases[] = {{0, 0, 0}, {11, 11, 0}, {12, 12, 0}, {13, 1, 1}, {23, 11, 1}};
    for (const Case& c : cases) {
        const TwelveHour t = toTwelveHour(c.hour);
        EXPECT_EQ(t.hour, c.stored) << c.hour;
        EXPECT_EQ(t.afternoon, c.afternoon) << c.hour;
        EXPECT_EQ(timeFromTwelveHour(t.hour, 45, t.afternoon), LocalDateTime::fromTimeOfDay(c.hour, 45, 0));
    }
}

// A next run earlier than the last run is raised to it. An equal or later one is kept.
TEST(ScheduleXmlTest, NextRunIsRaisedToTheLastRun) {
    const auto next = [](const char* last, const char* nextText) {
        return dateTimeText(read(std::string("<schedule LastActionDateTime=\"") + last +
                                 "\" NextActionDateTime=\"" + nextText + "\"/>")
                                .NextActionDateTime);
    };
    EXPECT_EQ(next("2009-01-16 10:00:00", "2009-01-15 09:00:00"), "2009-01-16 10:00:00");
    EXPECT_EQ(next("2009-01-16 10:00:00", "2009-01-16 10:00:00"), "2009-01-16 10:00:00");
    EXPECT_EQ(next("2009-01-16 10:00:00", "2009-01-17"), "2009-01-17");
}

TEST(ScheduleXmlTest, ReaderErrors) {
    // Occurs_DailyNum cannot hold 40000 and throws, while the 32-bit Occurrence takes it.
    EXPECT_THROW(read("<schedule Occurs_DailyNum=\"40000\"/>"), NumberOverflowError);
    EXPECT_EQ(read("<schedule Occurrence=\"40000\"/>").Occurrence, 40000);  // a 32-bit field
    // A date in another layout, or an empty date, throws. An empty date is not treated like "---",
    // which means missing.
    EXPECT_THROW(read("<schedule LastActionDateTime=\"16/01/2009\"/>"), DateTextError);
    EXPECT_THROW(read("<schedule NextActionDateTime=\"\"/>"), DateTextError);
    // A year past 9999 builds no date and throws DateRangeError.
    EXPECT_THROW(read("<schedule Duration_End_Year=\"10000\" Duration_End_Month=\"1\" Duration_End_Day=\"1\"/>"), DateRangeError);
}

}  // namespace
