/*
 * Converts a ScheduleSpec to and from a "schedule" element. Writing gives the spec to the
 * NextTimeEngine, asks it for the next run time, then writes the engine's record rather than the
 * argument, as number texts plus three date-time texts. Reading collects the element's attributes
 * once through AttributeReader, parses each into its field with a default, and derives the
 * time-of-day and date fields from parts already read. The order of reads matters, because each
 * derived time needs its hour, minute and afternoon fields first.
 */
#include "schedule/ScheduleXml.h"

#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"

#include <array>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace qm {

namespace {

// The attributes of the element, in the order the reader takes them.
enum Attribute : int {
    // The enum value is the index into kNames and into the reader's value table. Sunday to
    // Saturday must stay consecutive because both loops use Sunday + d. AttributeCount sizes both
    // arrays.
    LastActionDateTime, NextActionDateTime, Occurrence, Occurs_DailyNum, Occurs_WeeklyNum,
    Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday,
    Occurs_MonthlyOption, Occurs_Monthly_Each_Day, Occurs_Monthly_Each_Num, Occurs_Monthly_Every_Num,
    Occurs_Monthly_Every_Week, Occurs_Monthly_Every_WeekDay, Freq_Every_Interval, Freq_Every_Interval_HrMin,
    Freq_Once_Hr, Freq_Once_Min, Freq_Once_AMPM, Freq_Every_StartHr, Freq_Every_StartMin, Freq_Every_Startampm,
    Freq_Option, Freq_Every_EndHr, Freq_Every_EndMin, Freq_Every_Endampm,
    Duration_Start_Month, Duration_Start_Day, Duration_Start_Year, Duration_End_Option,
    Duration_End_Month, Duration_End_Day, Duration_End_Year,
    // Written only, never read back.
    Freq_Every_StartTime, Freq_BuildStartTime,
    AttributeCount
};

// Must match the enum entry for entry, since put and the reader look names up by enum value.
constexpr std::array<const char*, AttributeCount> kNames = {
    "LastActionDateTime", "NextActionDateTime", "Occurrence", "Occurs_DailyNum", "Occurs_WeeklyNum",
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Occurs_MonthlyOption", "Occurs_Monthly_Each_Day", "Occurs_Monthly_Each_Num", "Occurs_Monthly_Every_Num",
    "Occurs_Monthly_Every_Week", "Occurs_Monthly_Every_WeekDay", "Freq_Every_Interval", "Freq_Every_Interval_HrMin",
    "Freq_Once_Hr", "Freq_Once_Min", "Freq_Once_AMPM", "Freq_Every_StartHr", "Freq_Every_StartMin",
    "Freq_Every_Startampm", "Freq_Option", "Freq_Every_EndHr", "Freq_Every_EndMin", "Freq_Every_Endampm",
    "Duration_Start_Month", "Duration_Start_Day", "Duration_Start_Year", "Duration_End_Option",
    "Duration_End_Month", "Duration_End_Day", "Duration_End_Year",
    "Freq_Every_StartTime", "Freq_BuildStartTime",
};

std::string numberText(std::int64_t n) {
    // 24 characters hold any 64-bit value in decimal, sign included.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return std::string(buffer, end);
}

// Takes the element's attributes in one pass, so that reading them one by
// one does not search the element again for each. Like
// GetAttributeOrDefault, a missing attribute or "---" gives the default.
class AttributeReader {
public:
    AttributeReader(const XmlElement& element, const LocalClock& clock) : clock_(clock) {
        // Built once for the program; its keys view the string literals in kNames, which never go
        // away.
        static const std::unordered_map<std::string_view, int> index = [] {
            std::unordered_map<std::string_view, int> map;
            for (int a = 0; a < AttributeCount; ++a) map.emplace(kNames[a], a);
            return map;
        }();
        // A null entry means the attribute was not on the element.
        values_.fill(nullptr);
        // The stored pointers point into the element's own attribute texts, so the reader must not
        // outlive the element.
        for (const pugi::xml_attribute& a : element.node().attributes()) {
            const auto found = index.find(a.name());
            // The first of two attributes with one name counts, as in a lookup by name.
            if (found != index.end() && !values_[found->second]) values_[found->second] = a.value();
        }
    }

    template <typename Int>
    void number(Attribute a, Int& field, std::string_view fallback = "") {
        // A missing or "---" attribute parses the fallback instead; Occurs_DailyNum passes "1". A
        // value too large for Int throws.
        field = readNumber<Int>(valueOr(a, fallback));
    }

    LocalDateTime dateTime(Attribute a) {
        // The clock is read at most once per reader, on the first missing date, so both run times
        // default to the same text. E.g. both missing: Next becomes max(now, now), which is now.
        if (!present(a) && nowText_.empty()) nowText_ = dateTimeText(clock_.now());
        return readDateTime(valueOr(a, nowText_));
    }

private:
    // "---" counts the same as a missing attribute.
    bool present(Attribute a) const { return values_[a] && std::string_view(values_[a]) != "---"; }
    std::string_view valueOr(Attribute a, std::string_view fallback) const {
        return present(a) ? std::string_view(values_[a]) : fallback;
    }

    const LocalClock& clock_;
    std::array<const char*, AttributeCount> values_;
    std::string nowText_;
};

}  // namespace

XmlElement WriteScheduleXml(NextTimeEngine& engine, const ScheduleSpec& spec) {
    // The record is copied into the engine, and `s` below refers to the engine's copy read after
    // GetNextActionTime, so whatever that call leaves in the record is what gets written.
    engine.NextTimeSpec = spec;
    XmlElement element = LoadXmlElement("<schedule/>");
    const LocalDateTime next = engine.GetNextActionTime();
    const ScheduleSpec& s = engine.NextTimeSpec;
    const auto put = [&element](Attribute a, std::int64_t value) { element.setAttribute(kNames[a], numberText(value)); };

    // Written first. LastActionDateTime is never written, so reading the element back gives it the
    // current time.
    element.setAttribute(kNames[NextActionDateTime], dateTimeText(next));
    put(Occurrence, s.Occurrence);
    put(Occurs_DailyNum, s.Occurs_DailyNum);
    put(Occurs_WeeklyNum, s.Occurs_WeeklyNum);
    // Each flag goes out as its stored number, so a greyed box keeps its value 2.
    for (int d = 0; d < 7; ++d) put(static_cast<Attribute>(Sunday + d), s.Occurs_Weekly_Days[d]);
    put(Occurs_MonthlyOption, s.Occurs_MonthlyOption);
    put(Occurs_Monthly_Each_Day, s.Occurs_Monthly_Each_Day);
    put(Occurs_Monthly_Each_Num, s.Occurs_Monthly_Each_Num);
    put(Occurs_Monthly_Every_Num, s.Occurs_Monthly_Every_Num);
    put(Occurs_Monthly_Every_Week, s.Occurs_Monthly_Every_Week);
    put(Occurs_Monthly_Every_WeekDay, s.Occurs_Monthly_Every_WeekDay);
    put(Freq_Option, s.Freq_Option);
    put(Freq_Once_Hr, s.Freq_Once_Hr);
    put(Freq_Once_Min, s.Freq_Once_Min);
    put(Freq_Once_AMPM, s.Freq_Once_AMPM);
    put(Freq_Every_Interval, s.Freq_Every_Interval);
    put(Freq_Every_Interval_HrMin, s.Freq_Every_Interval_HrMin);
    put(Freq_Every_StartHr, s.Freq_Every_StartHr);
    put(Freq_Every_StartMin, s.Freq_Every_StartMin);
    put(Freq_Every_Startampm, s.Freq_Every_Startampm);
    put(Freq_Every_EndHr, s.Freq_Every_EndHr);
    put(Freq_Every_EndMin, s.Freq_Every_EndMin);
    put(Freq_Every_Endampm, s.Freq_Every_Endampm);
    // Recomputed from the three start fields rather than taken from the stored StartTime. Neither
    // of these two attributes is read back.
    element.setAttribute(kNames[Freq_Every_StartTime], dateTimeText(windowStart(s)));
    element.setAttribute(kNames[Freq_BuildStartTime], dateTimeText(s.Freq_BuildStartTime));
    put(Duration_Start_Month, s.Duration_Start_Month);
    put(Duration_Start_Day, s.Duration_Start_Day);
    put(Duration_Start_Year, s.Duration_Start_Year);
    put(Duration_End_Option, s.Duration_End_Option);
    put(Duration_End_Month, s.Duration_End_Month);
    put(Duration_End_Day, s.Duration_End_Day);
    put(Duration_End_Year, s.Duration_End_Year);
    return element;
}

ScheduleSpec ReadScheduleXml(const XmlElement& element, const LocalClock& clock) {
    ScheduleSpec s;
    AttributeReader read(element, clock);

    s.LastActionDateTime = read.dateTime(LastActionDateTime);
    // Next never precedes Last: e.g. Last 10:00 and Next 09:00 on one day give Next 10:00.
    s.NextActionDateTime = std::max(read.dateTime(NextActionDateTime), s.LastActionDateTime);
    read.number(Occurrence, s.Occurrence);
    read.number(Occurs_DailyNum, s.Occurs_DailyNum, "1");
    read.number(Occurs_WeeklyNum, s.Occurs_WeeklyNum);
    for (int d = 0; d < 7; ++d) read.number(static_cast<Attribute>(Sunday + d), s.Occurs_Weekly_Days[d]);
    read.number(Occurs_MonthlyOption, s.Occurs_MonthlyOption);
    read.number(Occurs_Monthly_Each_Day, s.Occurs_Monthly_Each_Day);
    read.number(Occurs_Monthly_Each_Num, s.Occurs_Monthly_Each_Num);
    read.number(Occurs_Monthly_Every_Num, s.Occurs_Monthly_Every_Num);
    read.number(Occurs_Monthly_Every_Week, s.Occurs_Monthly_Every_Week);
    read.number(Occurs_Monthly_Every_WeekDay, s.Occurs_Monthly_Every_WeekDay);
    read.number(Freq_Every_Interval, s.Freq_Every_Interval);
    read.number(Freq_Every_Interval_HrMin, s.Freq_Every_Interval_HrMin);
    read.number(Freq_Once_Hr, s.Freq_Once_Hr);
    read.number(Freq_Once_Min, s.Freq_Once_Min);
    read.number(Freq_Once_AMPM, s.Freq_Once_AMPM);
    read.number(Freq_Every_StartHr, s.Freq_Every_StartHr);
    read.number(Freq_Every_StartMin, s.Freq_Every_StartMin);
    read.number(Freq_Every_Startampm, s.Freq_Every_Startampm);
    // Only valid after the three start fields above are read.
    s.Freq_Every_StartTime = windowStart(s);

    read.number(Freq_Option, s.Freq_Option);
    // Interval rules build from the window start; once-a-day rules from the once time, which is
    // set only in this branch and otherwise keeps its default.
    if (s.Freq_Option != 0) {
        s.Freq_BuildStartTime = s.Freq_Every_StartTime;
    } else {
        s.Freq_Once_Time = onceTime(s);
        s.Freq_BuildStartTime = s.Freq_Once_Time;
    }

    read.number(Freq_Every_EndHr, s.Freq_Every_EndHr);
    read.number(Freq_Every_EndMin, s.Freq_Every_EndMin);
    read.number(Freq_Every_Endampm, s.Freq_Every_Endampm);
    // Only valid after the three end fields are read.
    s.Freq_Every_EndTime = windowEnd(s);

    read.number(Duration_Start_Month, s.Duration_Start_Month);
    read.number(Duration_Start_Day, s.Duration_Start_Day);
    read.number(Duration_Start_Year, s.Duration_Start_Year);
    // Built from the three parts just read; a combination out of range throws.
    s.Duration_Start_Date = LocalDateTime::fromDate(s.Duration_Start_Year, s.Duration_Start_Month, s.Duration_Start_Day);

    read.number(Duration_End_Option, s.Duration_End_Option);
    read.number(Duration_End_Month, s.Duration_End_Month);
    read.number(Duration_End_Day, s.Duration_End_Day);
    read.number(Duration_End_Year, s.Duration_End_Year);
    // Built even when Duration_End_Option is 1, which means there is no end.
    s.Duration_End_Date = LocalDateTime::fromDate(s.Duration_End_Year, s.Duration_End_Month, s.Duration_End_Day);
    return s;
}

}  // namespace qm
