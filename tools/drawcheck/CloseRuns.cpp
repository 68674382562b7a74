// Two lines that run beside each other closer than the eye can part them,
// at whatever angle they run: on slanted and curved lines as on straight
// ones. Round the cards, where lines gather to their ends, they may.

#include "drawcheck/PageMeasures.h"

#include <map>
#include <utility>

namespace qm::drawcheck {

namespace {

constexpr double kCloseRun = 0.07;       // lines nearer than this are too close to follow
constexpr double kRunLength = 0.25;      // ... over this much line or more
constexpr double kWithinAngle = 0.2588;  // sine of 15 degrees: lines within it run beside each other
constexpr double kRoundCards = 0.25;     // how far round a card lines may gather

// Removes [lo, hi] from a list of stretches.
void cutOut(std::vector<std::pair<double, double>>& stretches, double lo, double hi) {
    std::vector<std::pair<double, double>> kept;
    for (const auto& [from, to] : stretches) {
        if (hi <= from || lo >= to) {
            kept.emplace_back(from, to);
            continue;
        }
        if (from < lo) kept.emplace_back(from, lo);
        if (hi < to) kept.emplace_back(hi, to);
    }
    stretches = std::move(kept);
}

}  // namespace

void measureCloseRuns(const DrawnPage& page, const PageSegments& lines, DrawingFigures& f) {
    Grid cardGrid(2.0);
    for (std::size_t i = 0; i < page.cards.size(); ++i) cardGrid.insert(page.cards[i], static_cast<int>(i));
    const std::vector<Segment>& segments = lines.segments;
    // By pair of connectors; each pair of segments is measured once, along the longer.
    std::map<std::pair<int, int>, double> close;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (int j : lines.grid.near(segments[i], kCloseRun)) {
            if (static_cast<std::size_t>(j) <= i || segments[i].owner == segments[j].owner) continue;
            const bool firstLonger = length(segments[i].a, segments[i].b) >= length(segments[j].a, segments[j].b);
            const Segment& s = firstLonger ? segments[i] : segments[j];
            const Segment& t = firstLonger ? segments[j] : segments[i];
            double lo = 0, hi = 0;
            if (!closeStretch(s, t, kCloseRun, kWithinAngle, lo, hi)) continue;
            std::vector<std::pair<double, double>> away{{lo, hi}};
            const double l = length(s.a, s.b);
            for (int card : cardGrid.near(s, kRoundCards)) {
                double t0 = 0, t1 = 0;
                if (clipToBox(s.a, s.b, page.cards[card].grown(kRoundCards), t0, t1)) cutOut(away, t0 * l, t1 * l);
            }
            for (const auto& [from, to] : away) close[std::minmax(s.owner, t.owner)] += to - from;
        }
    }
    for (const auto& [pair, run] : close) {
        if (run < kRunLength) continue;
        ++f.closeRunsAnyAngle;
        f.longestCloseRun = std::max(f.longestCloseRun, run);
    }
}

}  // namespace qm::drawcheck
