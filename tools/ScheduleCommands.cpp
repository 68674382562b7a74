// qm-tool next-runs: the run times a schedule rule gives.
// qm-tool run-due: the rows of the schedules table due at a time, run as
// the scheduler's runner runs them; a row whose job fails has its attempts
// one after the other.

#include "ToolCommands.h"

#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "core/RunLock.h"
#include "schedule/BatchJob.h"
#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/DiagramBatchDrawing.h"
#include "core/SettingsStore.h"
#include "diagram/RandomColors.h"
#include "draw/render/QtTextMeasurer.h"
#include "schedule/NumberText.h"
#include "schedule/ScheduleRunner.h"
#include "schedule/SchedulerLog.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

namespace qm::tools {

// Reads the arguments as flag and value pairs, needs --rule, --last and --count, and takes --now
// only as an option; it then prints count run times, each one fed back into the rule as its
// LastActionDateTime to get the next.
int nextRunsCommand(const std::vector<std::string>& args) {
    std::string rule, last, count, now;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--rule") rule = args[i + 1];
        else if (args[i] == "--last") last = args[i + 1];
        else if (args[i] == "--count") count = args[i + 1];
        else if (args[i] == "--now") now = args[i + 1];
        else return usage();
    }
    // The loop above stops before a lone trailing flag, so an odd count of arguments is caught
    // here instead of being ignored.
    if (args.size() % 2 != 0 || rule.empty() || last.empty() || count.empty()) return usage();

    qm::XmlElement element = qm::LoadXmlElement(rule);
    if (element.name() != "schedule") {
        // When the text is not a schedule element, its msg attribute is printed, or the rule text
        // itself when it has none.
        std::cerr << "qm-tool: not a schedule element: " << qm::GetAttributeOrDefault(element, "msg", rule) << "\n";
        return 1;
    }
    qm::FixedClock fixed(now.empty() ? qm::LocalDateTime{} : qm::readDateTime(now));
    qm::SystemLocalClock system;
    // Without --now the engine reads the system clock; with it, a clock fixed at that time, so the
    // printed times can be repeated. The fixed clock is built either way, holding a default time
    // when unused.
    qm::NextTimeEngine engine(now.empty() ? static_cast<const qm::LocalClock&>(system) : fixed);

    // The --last text is read and written back in the engine's own date-time form before it is
    // first set on the element.
    std::string previous = qm::dateTimeText(qm::readDateTime(last));
    // A count of zero or less prints nothing. With --count 3, three times are printed, the second
    // worked out from the first and the third from the second.
    for (int n = qm::readNumber<int>(count); n > 0; --n) {
        element.setAttribute("LastActionDateTime", previous);
        previous = qm::dateTimeText(engine.GetNextActionTime(element));
        std::cout << previous << "\n";
    }
    return 0;
}

namespace {

// Gives the text printed after a row's id and name; a failed run reads "given up" once the runner
// has marked it and "still due" until then.
std::string outcomeText(const qm::DueRun& run) {
    switch (run.result.outcome) {
    case qm::JobOutcome::Extracted:
        return "processed, drawing: " + (run.result.drawing.empty() ? std::string("none") : run.result.drawing);
    case qm::JobOutcome::NotRun: return "processed, not run: " + run.result.message;
    case qm::JobOutcome::Deferred: return "deferred: " + run.result.message;
    case qm::JobOutcome::Stopped: return "stopped, still due: " + run.result.message;
    case qm::JobOutcome::Failed: return (run.marked ? "failed, given up: " : "failed, still due: ") + run.result.message;
    }
    // Reached only by an outcome outside the cases above; the line then ends with an empty text.
    return {};
}

// A log line may hold line breaks; the tool's line does not.
std::string oneLine(std::string text) {
    // Each CR and LF becomes one space, so a message prints as a single line.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

// Takes the program folder, alone or followed by --now and a time; with three arguments the second
// must be --now.
int runDueCommand(const std::vector<std::string>& args) {
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--now")) return usage();
    const qm::ProgramFolder folder(args[0]);
    const qm::db::Connection connection = qm::openSchemaDatabase(folder);
    const qm::LogBook log(folder.iniFolder());
    const qm::SchedulerLog schedulerLog(log, folder);
    qm::RunLock lock;
    // Drawings measure text with the real fonts; no window is ever shown.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "qm-tool";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    const qm::SettingsStore settings(connection, log);
    qm::draw::QtTextMeasurer measurer;
    qm::draw::ClockRandomSource random;
    // The drawing's process messages are written through the scheduler log.
    qm::DiagramBatchDrawing drawing(qm::draw::BatchDrawingPorts{
        settings, log, lock, measurer, random, folder.temp(), {},
        [&schedulerLog](const std::string& text) { schedulerLog.LogProcessMessage(text); }});
    qm::BatchJobState state;
    qm::BatchJob job(folder, connection, schedulerLog, lock, drawing, state);
    qm::RunnerState runnerState;
    qm::SystemLocalClock clock;
    qm::ScheduleRunner runner(connection, job, clock, schedulerLog, runnerState);

    // The time is fixed once for the whole loop, so every row is judged against the same moment.
    const qm::LocalDateTime now = args.size() == 3 ? qm::readDateTime(args[2]) : clock.now();
    // Each pass runs the first row due at that time and ends when none is left.
    while (const auto run = runner.runFirstDue(now)) {
        std::cout << run->row.id << " " << run->row.name << ": " << oneLine(outcomeText(*run)) << "\n";
        // A failed row is taken again at once, until its last attempt.
        if (!run->marked && !run->failed) break;
    }
    return 0;
}

}  // namespace qm::tools
