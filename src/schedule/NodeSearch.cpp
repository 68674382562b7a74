/*
 * Runs the Search/Next lookup over two lists of node texts, carrying the resume point between
 * calls in SearchState.
 */
#include "schedule/NodeSearch.h"

#include "core/TextUtil.h"

namespace qm {

SearchResult searchTrees(std::string_view boxText, const std::vector<std::string>& pending,
                         const std::vector<std::string>& processed, SearchState& state) {
    const std::string trimmed = trimBlanks(boxText);
    if (trimmed.empty() || trimmed == "TYPE HERE") return {std::nullopt, "Please type the record to locate"};
    // Blanks only matter for the empty check. The comparison uses the untrimmed text, so blanks
    // around it must match the node text too.
    const std::string searchText = toUpperAscii(boxText);

    const bool resume = state.caption == kNextCaption;
    // remembered is the 1-based index of the last hit, which is the 0-based index of the node
    // after it. Each later tree starts again at 0.
    std::size_t after = resume ? static_cast<std::size_t>(state.remembered) : 0;
    for (int tree = resume ? state.tree : 0; tree < 2; ++tree, after = 0) {
        const std::vector<std::string>& nodes = tree == 0 ? pending : processed;
        for (std::size_t i = after; i < nodes.size(); ++i) {
            if (toUpperAscii(nodes[i]) == searchText) {
                // Stores i + 1, so a hit at index 0 is remembered as 1.
                state = {kNextCaption, tree, static_cast<std::int32_t>(i + 1)};
                return {SearchHit{tree, state.remembered}, {}};
            }
        }
    }
    state = {kSearchCaption, 0, 0};
    return {std::nullopt, "Search Complete"};
}

}  // namespace qm
