#pragma once
// What the two schedule trees show: one root per row, named after the
// schedule, with a child per non-empty field and a "NO"/"YES" marker;
// pending rows in the first tree, processed rows in the second. A run that
// failed is marked "FAILED", with its failure where a drawing would be.

#include "schedule/ScheduleTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline constexpr int kRootImage = 2;   // "CompRoot"
inline constexpr int kChildImage = 3;  // "book"

struct ScheduleTreeNode {
    std::string key;
    std::string text;
};

struct ScheduleTreeRoot {
    ScheduleTreeNode node;
    std::vector<ScheduleTreeNode> children;
};

struct ScheduleTrees {
    std::vector<ScheduleTreeRoot> pending, processed;
};

// Rows in the order they should appear; newGuid gives each node's key its
// unique tail.
ScheduleTrees buildScheduleTrees(const std::vector<ScheduleRow>& rows, const std::function<std::string()>& newGuid);

// The SCHEDULEID before the first "*X*" of a root key; nothing for a child
// key or a key whose id part is not a number.
std::optional<std::int64_t> scheduleIdFromNodeKey(std::string_view key);

}  // namespace qm
