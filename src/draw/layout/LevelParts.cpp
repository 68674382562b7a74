/*
 * Splits a graph into connected parts and packs the parts' levelled drawings onto one page.
 * connectedParts joins nodes by their links with a union-find and returns the parts largest first.
 * packParts keeps the first part fixed and places each next part in turn. For each part it tries
 * every start level and both sides, and keeps the place where width times levels grows least. It
 * then merges the part's rows into the shared `taken` rows and recomputes the page hull, so each
 * later part is packed against everything placed before it.
 */
#include "draw/layout/LevelParts.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace qm::draw {

namespace {

Reach hullOf(const std::vector<Reach>& rows) {
    Reach all;
    for (const Reach& r : rows) {
        // Empty rows are skipped, so if every row is empty the result keeps Reach's empty default.
        if (r.empty()) continue;
        all = all.empty() ? r : Reach{std::min(all.lo, r.lo), std::max(all.hi, r.hi)};
    }
    return all;
}

// Each level has a level row and a channel row, so 5 rows give 3 levels and 4 rows give 2.
int levelCount(std::size_t rows) { return static_cast<int>((rows + 1) / 2); }

}  // namespace

std::vector<std::vector<int>> connectedParts(const LayoutGraph& graph) {
    const std::size_t n = graph.sizes.size();
    std::vector<int> root(n);
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    for (const auto& link : graph.links) {
        const int a = find(link.from), b = find(link.to);
        // The root is always the lower index, so each part's root is its lowest node and parts are
        // created in that order; the stable sort keeps that order among equal sizes.
        if (a != b) root[std::max(a, b)] = std::min(a, b);
    }
    std::vector<int> partOf(n, -1);
    std::vector<std::vector<int>> parts;
    for (std::size_t v = 0; v < n; ++v) {
        const int r = find(static_cast<int>(v));
        if (partOf[r] < 0) {
            partOf[r] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[partOf[r]].push_back(static_cast<int>(v));
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return parts;
}

std::vector<PartPlace> packParts(const std::vector<std::vector<Reach>>& parts, double gap) {
    std::vector<PartPlace> places(parts.size());
    if (parts.empty()) return places;
    std::vector<Reach> taken = parts[0];  // by the page's rows
    Reach page = hullOf(taken);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::vector<Reach>& rows = parts[i];
        const Reach own = hullOf(rows);
        // A part with no rows in use keeps the default place {0, 0}.
        if (own.empty()) continue;
        const int levels = levelCount(taken.size()), ownLevels = levelCount(rows.size());
        std::optional<double> leastArea;
        // The level goes up to `levels` inclusive, so a part may also start below every level
        // already taken.
        for (int level = 0; level <= levels; ++level) {
            for (bool after : {true, false}) {
                // The shift that keeps each of its rows clear of what is in that row and the rows beside it.
                std::optional<double> shift;
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    if (rows[r].empty()) continue;
                    const std::size_t at = 2 * static_cast<std::size_t>(level) + r;
                    for (std::size_t t = at == 0 ? 0 : at - 1; t <= at + 1 && t < taken.size(); ++t) {
                        if (taken[t].empty()) continue;
                        // Placed after, with taken hi 10, gap 2 and row lo 3, s is 9; taking the
                        // largest s keeps every row clear.
                        const double s = after ? taken[t].hi + gap - rows[r].lo : taken[t].lo - gap - rows[r].hi;
                        shift = !shift ? s : after ? std::max(*shift, s) : std::min(*shift, s);
                    }
                }
                // Nothing in the way: at the start of the page.
                const double s = shift ? *shift : page.empty() ? 0 : page.lo - own.lo;
                const Reach grown = page.empty() ? Reach{own.lo + s, own.hi + s}
                                                 : Reach{std::min(page.lo, own.lo + s), std::max(page.hi, own.hi + s)};
                const double area = (grown.hi - grown.lo) * std::max(levels, level + ownLevels);
                // On near-equal areas the earlier candidate stays: the lower level, then after
                // before before.
                if (leastArea && area >= *leastArea - 1e-9) continue;
                leastArea = area;
                places[i] = {level, s};
            }
        }
        const std::size_t first = 2 * static_cast<std::size_t>(places[i].level);
        if (taken.size() < first + rows.size()) taken.resize(first + rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].empty()) continue;
            const Reach moved{rows[r].lo + places[i].shift, rows[r].hi + places[i].shift};
            Reach& t = taken[first + r];
            t = t.empty() ? moved : Reach{std::min(t.lo, moved.lo), std::max(t.hi, moved.hi)};
        }
        page = hullOf(taken);
    }
    return places;
}

}  // namespace qm::draw
