#include "schedule/NodeSearch.h"

#include "core/TextUtil.h"

namespace qm {

std::optional<std::int32_t> FindNode(const std::vector<std::string>& nodeTexts, const std::string& searchText,
                                     SearchState& state) {
    std::int32_t after = -1;
    if (state.caption == kSearchCaption) after = 0;
    else if (state.caption == kNextCaption) after = state.remembered;
    if (after >= 0) {
        for (std::size_t i = static_cast<std::size_t>(after); i < nodeTexts.size(); ++i) {
            if (toUpperAscii(nodeTexts[i]) == searchText) {
                state.caption = kNextCaption;
                state.remembered = static_cast<std::int32_t>(i + 1);
                return state.remembered;
            }
        }
    }
    state.caption = kSearchCaption;
    state.remembered = 0;
    return std::nullopt;
}

SearchResult searchTrees(std::string_view boxText, const std::vector<std::string>& pending,
                         const std::vector<std::string>& processed, SearchState& state) {
    const std::string trimmed = trimBlanks(boxText);
    if (trimmed.empty() || trimmed == "TYPE HERE") return {std::nullopt, "Please type the record to locate"};
    const std::string searchText = toUpperAscii(boxText);
    if (const auto index = FindNode(pending, searchText, state)) return {SearchHit{0, *index}, {}};
    if (const auto index = FindNode(processed, searchText, state)) return {SearchHit{1, *index}, {}};
    return {std::nullopt, "Search Complete"};
}

}  // namespace qm
