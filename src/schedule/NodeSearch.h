#pragma once
// The Search/Next button of the schedule trees: finds nodes whose whole
// text equals the search text without regard to case, through the pending
// tree and then the processed one. The search remembers the tree and the
// index of its last hit (and this outlives the window); after the last hit
// of the processed tree it says "Search Complete" and starts again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline constexpr const char* kSearchCaption = "Search";
inline constexpr const char* kNextCaption = "Next";

struct SearchState {
    std::string caption = kSearchCaption;  // the button's caption; new with each window
    int tree = 0;                          // tree of the last hit: 0 pending, 1 processed
    std::int32_t remembered = 0;           // index (from 1) of the last hit in that tree
};

struct SearchHit {
    int tree;  // 0 pending, 1 processed
    std::int32_t index;
};

struct SearchResult {
    std::optional<SearchHit> hit;
    std::string message;  // shown when there is no hit
};

// "Search" starts at the first node of the pending tree, "Next" goes on
// after the last hit. A hit makes the caption "Next"; the end of the
// processed tree makes it "Search" again.
SearchResult searchTrees(std::string_view boxText, const std::vector<std::string>& pending,
                         const std::vector<std::string>& processed, SearchState& state);

}  // namespace qm
