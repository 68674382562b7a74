#include "draw/layout/LevelPassages.h"

namespace qm::draw::levelled {

namespace {

constexpr double kJogCost = 1.0;      // inches across a jog is worth: each takes a track and two corners
constexpr double kAsideCost = 0.75;   // for each inch a passage lies off the place asked for
constexpr double kBesideShape = 1.5;  // kept off the shapes either side where a gap has room: their labels stand there

}  // namespace

std::vector<double> straightestWay(const std::vector<Level>& levels, std::size_t first, int step, double from, double to,
                                   const std::vector<double>& wanted) {
    const std::size_t count = wanted.size();
    if (count == 0) return {};
    // At each level, the places worth trying: each of the wanted places
    // near it, the ends and the straight line between them, each in the gap
    // it lies in or the gaps either side of the shape it lies on.
    std::vector<std::vector<double>> tried(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Level& level = levels[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first) + step * static_cast<std::ptrdiff_t>(i))];
        const auto& gaps = level.gaps;
        std::vector<double> targets{wanted[i], from, to, from + (to - from) * static_cast<double>(i + 1) / static_cast<double>(count + 1)};
        if (i > 0) targets.push_back(wanted[i - 1]);
        if (i + 1 < count) targets.push_back(wanted[i + 1]);
        std::vector<double>& places = tried[i];
        for (double t : targets) {
            const std::size_t g = static_cast<std::size_t>(
                std::lower_bound(gaps.begin(), gaps.end(), t, [](const auto& gap, double p) { return gap.second < p; }) - gaps.begin());
            const bool inside = g < gaps.size() && t >= gaps[g].first;
            for (std::size_t near : {g, g - 1}) {  // the gap it lies in or, on a shape, the gaps either side
                if (near >= gaps.size() || gaps[near].second < gaps[near].first || (inside && near != g)) continue;
                // Well clear of the shapes either side, where their labels stand, if the gap has room.
                double lo = gaps[near].first + kBesideShape, hi = gaps[near].second - kBesideShape;
                if (lo > hi) lo = hi = (gaps[near].first + gaps[near].second) / 2;
                for (double u : targets) places.push_back(std::clamp(u, lo, hi));
            }
        }
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }
    // The cheapest way through them, level by level.
    auto cost = [](double a, double b) { return std::abs(a - b) + (std::abs(a - b) > 1e-9 ? kJogCost : 0.0); };
    std::vector<std::vector<double>> best(count);
    std::vector<std::vector<std::size_t>> came(count);
    for (std::size_t i = 0; i < count; ++i) {
        best[i].assign(tried[i].size(), std::numeric_limits<double>::infinity());
        came[i].assign(tried[i].size(), 0);
        for (std::size_t j = 0; j < tried[i].size(); ++j) {
            const double p = tried[i][j], aside = kAsideCost * std::abs(p - wanted[i]);
            if (i == 0) {
                best[i][j] = cost(from, p) + aside;
                continue;
            }
            for (std::size_t k = 0; k < tried[i - 1].size(); ++k) {
                const double c = best[i - 1][k] + cost(tried[i - 1][k], p) + aside;
                if (c < best[i][j]) {
                    best[i][j] = c;
                    came[i][j] = k;
                }
            }
        }
    }
    std::size_t at = 0;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < tried[count - 1].size(); ++j)
        if (const double c = best[count - 1][j] + cost(tried[count - 1][j], to); c < least) {
            least = c;
            at = j;
        }
    std::vector<double> way(count);
    for (std::size_t i = count; i-- > 0;) {
        way[i] = tried[i][at];
        at = came[i][at];
    }
    return way;
}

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
