/*
 * Carries out Create, Update and Delete for the schedule details. save runs checkDetails first and
 * stops at the first failing field. It then either stores one row per readable listed time through
 * addRuns, or rewrites the row whose id is typed. remove asks before deleting. Errors from parsing
 * the id or from the table become a message, and refreshAll runs only after a store or delete went
 * through.
 */
#include "schedule/ScheduleCommands.h"

#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"
#include "schedule/ScheduleName.h"
#include "schedule/SchedulerLog.h"

#include <exception>

namespace qm {

namespace {
const char* const kNothingListed = "No run times are listed: no schedule was added";
}

std::optional<DetailCheck> checkDetails(const ScheduleDetails& details, std::string_view nextScheduleText) {
    // The name is trimmed before its checks, so a name made only of blanks counts as missing.
    const std::string name = trimBlanks(details.name);
    if (name.empty()) return DetailCheck{"Name required", DetailField::Name};
    if (!isPlainScheduleName(name))
        return DetailCheck{"The name names the job folder: it may not hold \"/\", \"\\\" or control characters, "
                           "or be \".\" or \"..\"",
                           DetailField::Name};
    if (trimBlanks(details.report).empty()) return DetailCheck{"Report Name required", DetailField::Report};
    // Either a telephone number or an email is enough; when both are blank, the focus goes to the
    // Tel field.
    if (trimBlanks(details.tel).empty() && trimBlanks(details.email).empty())
        return DetailCheck{"Must Enter TEL or Email", DetailField::Tel};
    if (trimBlanks(nextScheduleText).empty()) return DetailCheck{"Next Schedule date missing", DetailField::None};
    return std::nullopt;
}

std::int64_t scheduleIdFromText(std::string_view idText) {
    // Blanks around the id are dropped first. Text that is not a whole number makes
    // readWholeNumber throw, and save and remove turn that into a message.
    return readWholeNumber<std::int64_t>(trimBlanks(idText));
}

std::string scheduleNotFoundMessage(std::int64_t id) { return "Schedule id: " + std::to_string(id) + " not found"; }

DetailField ScheduleCommands::save(bool create, const ScheduleDetails& details, std::string_view nextScheduleText,
                                   const std::vector<std::string>& futureTimes, std::string_view idText,
                                   const Refresh& refreshAll) {
    // A failed check stores nothing and hands its field back, so the caller can move the focus
    // there.
    if (const auto failed = checkDetails(details, nextScheduleText)) {
        ui_.inform(failed->message);
        return failed->focus;
    }
    try {
        if (create) {
            if (!addRuns(details, futureTimes)) {
                ui_.inform(kNothingListed);
                return DetailField::None;
            }
            ui_.inform("Schedule(s) added");
        } else {
            const std::int64_t id = scheduleIdFromText(idText);
            if (!update(details, id)) {
                ui_.inform(scheduleNotFoundMessage(id));
                return DetailField::None;
            }
            ui_.inform("Schedule Updated");
        }
    } catch (const std::exception& e) {
        ui_.inform(std::string(create ? "Schedule(s) not added: " : "Schedule not updated: ") + e.what());
        return DetailField::None;
    }
    // Reached only after a successful store, since every failure above returned early.
    if (refreshAll) refreshAll();
    return DetailField::None;
}

bool ScheduleCommands::addRuns(const ScheduleDetails& details, const std::vector<std::string>& futureTimes) {
    std::vector<LocalDateTime> times;
    std::vector<std::string> texts;
    for (const std::string& t : futureTimes) {
        // Unreadable times are skipped without a message. texts keeps only the readable ones, in
        // step with times, so the log names only stored rows. Example: three listed with one
        // unreadable gives two rows and two log lines.
        if (const auto time = parseDateTime(t)) {
            times.push_back(*time);
            texts.push_back(t);
        }
    }
    if (times.empty()) return false;
    table_.addRuns(details, times);
    for (const std::string& t : texts) log_.LogProcessMessage("Schedule: " + details.name + " For time:" + t + " Built");
    ui_.inform("Creating Schedule completed...");
    return true;
}

bool ScheduleCommands::update(const ScheduleDetails& details, std::int64_t id) {
    return table_.update(id, details, readDateTime(details.nextSchedule));
}

bool ScheduleCommands::remove(std::string_view idText, const Refresh& refreshAll) {
    const std::string shown(idText);
    if (ui_.show(MessageBox{"Proceed to Delete schedule id:" + shown + "?", kAppTitle, Buttons::YesNo,
                            Icon::Question}) != Answer::Yes)
        return false;
    try {
        const std::int64_t id = scheduleIdFromText(idText);
        // remove reports how many rows went; 0 means no row had the id.
        if (table_.remove(id) == 0) {
            ui_.inform(scheduleNotFoundMessage(id));
            return false;
        }
        ui_.inform("Schedule id:" + shown + " deleted.");
        if (refreshAll) refreshAll();
    } catch (const std::exception&) {
        ui_.inform("Error Encountered. Schedule id:" + shown + " Not deleted.");
        return false;
    }
    return true;
}

}  // namespace qm
