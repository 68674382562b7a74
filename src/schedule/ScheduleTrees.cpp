/*
 * Turns rows into the two tree models and reads a row id back from a node key. Root keys are
 * "<id>*X*<guid>" and child keys "S**<guid>", so only root keys carry an id.
 */
#include "schedule/ScheduleTrees.h"

#include "core/TextUtil.h"
#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"

namespace qm {

namespace {

constexpr std::string_view kRootMark = "*X*";

ScheduleTreeRoot rootOf(const ScheduleRow& row, const std::function<std::string()>& newGuid) {
    // E.g. row id 42 gives the key "42*X*" followed by a new guid.
    ScheduleTreeRoot root{{std::to_string(row.id) + std::string(kRootMark) + newGuid(), row.name}, {}};
    const auto addChild = [&](const std::string& text) {
        // Fields that are empty or only blanks get no child.
        if (!trimBlanks(text).empty()) root.children.push_back({"S**" + newGuid(), text});
    };
    const auto due = parseDateTime(row.nextSchedule);
    addChild(row.address);
    addChild(row.tel);
    addChild(row.fax);
    addChild(row.email);
    addChild(due ? dateTimeText(*due) : row.nextSchedule);
    addChild(row.report);
    // A run that failed at every attempt shows so, with the last reason, in place of a drawing.
    root.children.push_back({"S**" + newGuid(), row.failed() ? "FAILED" : row.processed ? "YES" : "NO"});
    if (row.failed())
        addChild("Failed " + std::to_string(row.failures) + (row.failures == 1 ? " time: " : " times: ") + *row.failure);
    else
        addChild(row.visioFile.value_or(""));
    return root;
}

}  // namespace

ScheduleTrees buildScheduleTrees(const std::vector<ScheduleRow>& rows, const std::function<std::string()>& newGuid) {
    ScheduleTrees trees;
    // Each row goes to one tree by its processed flag, keeping the given order in both.
    for (const ScheduleRow& row : rows) (row.processed ? trees.processed : trees.pending).push_back(rootOf(row, newGuid));
    return trees;
}

std::optional<std::int64_t> scheduleIdFromNodeKey(std::string_view key) {
    const auto mark = key.find(kRootMark);
    // E.g. "42*X*abc" gives 42; "S**abc" has no mark, and a non-numeric id part such as "x*X*"
    // gives nothing.
    if (mark == std::string_view::npos || !isWholeNumberText(key.substr(0, mark))) return std::nullopt;
    try {
        return readNumber<std::int64_t>(key.substr(0, mark));
    } catch (const NumberOverflowError&) {
        return std::nullopt;
    }
}

}  // namespace qm
