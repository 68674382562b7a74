#include "schedule/ScheduleCommands.h"

#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"
#include "schedule/ScheduleName.h"
#include "schedule/SchedulerLog.h"

#include <exception>

namespace qm {

std::optional<DetailCheck> checkDetails(const ScheduleDetails& details, std::string_view nextScheduleText) {
    const std::string name = trimBlanks(details.name);
    if (name.empty()) return DetailCheck{"Name required", DetailField::Name};
    if (!isPlainScheduleName(name))
        return DetailCheck{"The name names the job folder: it may not hold \"/\" or be \".\" or \"..\"",
                           DetailField::Name};
    if (trimBlanks(details.report).empty()) return DetailCheck{"Report Name required", DetailField::Report};
    if (trimBlanks(details.tel).empty() && trimBlanks(details.email).empty())
        return DetailCheck{"Must Enter TEL or Email", DetailField::Tel};
    if (trimBlanks(nextScheduleText).empty()) return DetailCheck{"Next Schedule date missing", DetailField::None};
    return std::nullopt;
}

std::int64_t scheduleIdFromText(std::string_view idText) {
    return readWholeNumber<std::int64_t>(trimBlanks(idText));
}

DetailField ScheduleCommands::save(bool create, const ScheduleDetails& details, std::string_view nextScheduleText,
                                   const std::vector<std::string>& futureTimes, std::string_view idText,
                                   const Refresh& refreshAll) {
    if (const auto failed = checkDetails(details, nextScheduleText)) {
        ui_.inform(failed->message);
        return failed->focus;
    }
    try {
        if (create) {
            addRuns(details, futureTimes);
            ui_.inform("Schedule(s) added");
        } else {
            update(details, idText);
            ui_.inform("Schedule Updated");
        }
    } catch (const std::exception& e) {
        ui_.inform(std::string(create ? "Schedule(s) not added: " : "Schedule not updated: ") + e.what());
        return DetailField::None;
    }
    if (refreshAll) refreshAll();
    return DetailField::None;
}

void ScheduleCommands::addRuns(const ScheduleDetails& details, const std::vector<std::string>& futureTimes) {
    std::vector<LocalDateTime> times;
    std::vector<std::string> texts;
    if (!details.report.empty()) {
        for (const std::string& t : futureTimes) {
            if (const auto time = parseDateTime(t)) {
                times.push_back(*time);
                texts.push_back(t);
            }
        }
    }
    table_.addRuns(details, times);
    for (const std::string& t : texts) LogProcessMessage(log_, "Schedule: " + details.name + " For time:" + t + " Built");
    ui_.inform("Creating Schedule completed...");
}

void ScheduleCommands::update(const ScheduleDetails& details, std::string_view idText) {
    const std::int64_t id = scheduleIdFromText(idText);
    table_.update(id, details, readDateTime(details.nextSchedule));
}

bool ScheduleCommands::remove(std::string_view idText, const Refresh& refreshAll) {
    const std::string shown(idText);
    if (ui_.show(MessageBox{"Proceed to Delete schedule id:" + shown + "?", kAppTitle, Buttons::YesNo,
                            Icon::Question}) != Answer::Yes)
        return false;
    try {
        table_.remove(scheduleIdFromText(idText));
        ui_.inform("Schedule id:" + shown + " deleted.");
        if (refreshAll) refreshAll();
    } catch (const std::exception&) {
        ui_.inform("Error Encountered. Schedule id:" + shown + " Not deleted.");
        return false;
    }
    return true;
}

}  // namespace qm
