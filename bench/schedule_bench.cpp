// Run times of many schedule rules: each rule is read from its element and
// asked for its next run and a chain of ten more, as the scheduler's
// calculation does. Goal: 10,000 rules in under half a second.

#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/ScheduleXml.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace qm;

constexpr int kRules = 10000;
constexpr int kChain = 10;

// Every day pattern, monthly option, ordinal and weekday entry, both
// frequency options with both units, with and without an end date.
ScheduleSpec generatedRule(std::mt19937& random, int n) {
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ScheduleSpec s;
    // n % 3 picks the occurrence, while n/3, n/6, n/30, n/2 and n/4 below step other options at
    // slower rates so that they combine: n = 7 gives occurrence 1, monthly option 0 and week 1.
    s.Occurrence = n % 3;
    s.Occurs_DailyNum = static_cast<std::int16_t>(pick(1, 10));
    s.Occurs_WeeklyNum = static_cast<std::int16_t>(pick(1, 4));
    for (auto& day : s.Occurs_Weekly_Days) day = static_cast<std::int16_t>(pick(0, 2) == 1);
    // The draw above can leave every day off, so one random day is set on each rule.
    s.Occurs_Weekly_Days[pick(0, 6)] = 1;
    s.Occurs_MonthlyOption = (n / 3) % 2;
    s.Occurs_Monthly_Each_Day = static_cast<std::int16_t>(pick(1, 28));
    s.Occurs_Monthly_Each_Num = static_cast<std::int16_t>(pick(1, 12));
    s.Occurs_Monthly_Every_Week = (n / 6) % 5;
    s.Occurs_Monthly_Every_WeekDay = (n / 30) % 10;
    s.Occurs_Monthly_Every_Num = static_cast<std::int16_t>(pick(1, 12));
    s.Freq_Option = (n / 2) % 2;
    const TwelveHour once = toTwelveHour(pick(0, 23));
    s.Freq_Once_Hr = once.hour;
    s.Freq_Once_AMPM = once.afternoon;
    s.Freq_Once_Min = static_cast<std::int16_t>(pick(0, 59));
    s.Freq_Every_Interval_HrMin = (n / 4) % 2;
    s.Freq_Every_Interval = static_cast<std::int16_t>(s.Freq_Every_Interval_HrMin == 0 ? pick(1, 12) : pick(1, 60));
    // Start hours come from 0-11 and end hours from 12-23, so each window ends later in the day
    // than it starts.
    const TwelveHour start = toTwelveHour(pick(0, 11));
    const TwelveHour end = toTwelveHour(pick(12, 23));
    s.Freq_Every_StartHr = start.hour;
    s.Freq_Every_Startampm = start.afternoon;
    s.Freq_Every_EndHr = end.hour;
    s.Freq_Every_Endampm = end.afternoon;
    s.Duration_Start_Year = 2009;
    s.Duration_Start_Month = static_cast<std::int16_t>(pick(1, 12));
    s.Duration_Start_Day = static_cast<std::int16_t>(pick(1, 28));
    s.Duration_Start_Date = LocalDateTime::fromDate(s.Duration_Start_Year, s.Duration_Start_Month, s.Duration_Start_Day);
    // Every seventh rule (n = 0, 7, 14, ...) takes end option 0, and the rest take 1.
    s.Duration_End_Option = static_cast<std::int16_t>(n % 7 == 0 ? 0 : 1);
    s.Duration_End_Year = 2011;
    s.Duration_End_Month = 6;
    s.Duration_End_Day = 30;
    s.Duration_End_Date = LocalDateTime::fromDate(2011, 6, 30);
    return s;
}

void BM_RuleChains(benchmark::State& state) {
    // A fixed clock and a fixed seed give the same rules and the same next times on every run.
    const FixedClock clock(readDateTime("2009-01-01 12:00:00"));
    NextTimeEngine engine(clock);
    std::mt19937 random(20090114);
    std::vector<XmlElement> rules;
    // Writing each spec to its element is setup outside the timed loop, because the engine reads
    // rules from elements.
    for (int n = 0; n < kRules; ++n) rules.push_back(WriteScheduleXml(engine, generatedRule(random, n)));

    for (auto _ : state) {
        std::size_t ended = 0;
        for (XmlElement& rule : rules) {
            // In each round every chain restarts from the same last run, so the rounds repeat the
            // same work.
            std::string last = "2009-06-15 10:20:00";
            // i runs from 0 to kChain, which makes eleven calls per rule, and each next time
            // becomes the next call's LastActionDateTime.
            for (int i = 0; i <= kChain; ++i) {
                rule.setAttribute("LastActionDateTime", last);
                last = dateTimeText(engine.GetNextActionTime(rule));
                ended += engine.ended();
            }
        }
        // Summing ended() and passing the total here keeps the calls from being optimised away.
        benchmark::DoNotOptimize(ended);
    }
    state.counters["rules"] = kRules;
}
BENCHMARK(BM_RuleChains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
