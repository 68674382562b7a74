#pragma once
// The Search/Next button of the schedule trees: finds nodes whose whole
// text equals the search text without regard to case, first in the pending
// tree and then in the processed one. One remembered position serves both
// trees and outlives the window.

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
    std::int32_t remembered = 0;           // index (from 1) of the last node found
};

// One tree: the first node after the remembered position ("Next") or from
// the start ("Search") whose upper-cased text equals searchText. On a hit
// the caption becomes "Next" and the index is remembered; otherwise the
// caption goes back to "Search" and the position to 0.
std::optional<std::int32_t> FindNode(const std::vector<std::string>& nodeTexts, const std::string& searchText,
                                     SearchState& state);

struct SearchHit {
    int tree;  // 0 pending, 1 processed
    std::int32_t index;
};

struct SearchResult {
    std::optional<SearchHit> hit;
    std::string message;  // shown when there is no hit
};

SearchResult searchTrees(std::string_view boxText, const std::vector<std::string>& pending,
                         const std::vector<std::string>& processed, SearchState& state);

}  // namespace qm
