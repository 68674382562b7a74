#include "draw/layout/LevelPassages.h"

namespace qm::draw::levelled {

FoundPassage passageThrough(std::vector<Level>& levels, PassageCells& cells, std::size_t index, double wanted,
                            std::optional<OwnPassage> own) {
    Level& level = levels[index];
    auto taken = [&](double p) {
        std::size_t first = index == 0 ? 0 : index - 1, last = index + 1;
        if (own && own->clear && p == own->p) first = last = 2 * index - own->level;
        for (std::size_t l = first; l <= last && l < levels.size(); ++l) {
            auto near = [&](double other) { return std::abs(other - p) < kTrack - 1e-9 && !(own && own->level == l && own->p == other); };
            const std::optional<bool> inCells = cells.any(l, p - kTrack, p + kTrack, near);
            if (inCells ? *inCells : levels[l].passages.any(p - kTrack, p + kTrack, near)) return true;
        }
        return false;
    };
    const std::vector<std::pair<double, double>>& gaps = level.gaps;
    // The gaps in the order of how near they come to the wanted p, so that
    // the search ends once the next gap lies further than the best found;
    // of two equally near, the one further along the level loses.
    auto nearness = [&](std::size_t g) {
        const auto [lo, hi] = gaps[g];
        return wanted < lo ? lo - wanted : wanted > hi ? wanted - hi : 0.0;
    };
    const std::size_t middle = static_cast<std::size_t>(
        std::lower_bound(gaps.begin(), gaps.end(), wanted, [](const auto& gap, double p) { return gap.second < p; }) - gaps.begin());
    std::size_t left = middle, right = middle;  // gaps [left, right) are searched
    double best = wanted, bestDistance = std::numeric_limits<double>::infinity();
    std::size_t bestGap = gaps.size();
    while (left > 0 || right < gaps.size()) {
        std::size_t g;
        if (right == gaps.size() || (left > 0 && nearness(left - 1) <= nearness(right))) g = --left;
        else g = right++;
        const auto [lo, hi] = gaps[g];
        if (hi < lo) continue;  // no room between two shapes that overlap along the level
        if (nearness(g) > bestDistance) {  // nor in any further gap that way
            if (g < middle) left = 0;
            else right = gaps.size();
            continue;
        }
        double from = std::clamp(wanted, lo, hi);
        for (int step = 0; step < kMostSteps; ++step) {
            bool found = false;
            for (int sign : {1, -1}) {
                double p = from + sign * step * kTrack;
                if (p < lo || p > hi) continue;
                if (taken(p)) continue;
                const double distance = std::abs(p - wanted);
                if (distance < bestDistance || (distance == bestDistance && g < bestGap)) {
                    best = p;
                    bestDistance = distance;
                    bestGap = g;
                }
                found = true;
                break;
            }
            if (found) break;
        }
    }
    level.passages.add(best);
    cells.mark(index, best);
    return {best, bestGap < gaps.size()};
}

}  // namespace qm::draw::levelled
