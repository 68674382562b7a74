#pragma once
// Where a line crosses the levels between its two ends: in the free gaps
// between a level's shapes, a track away from every other line that passes
// the level or the levels beside it (their lines share the channels on
// either side), as near straight on as it can.

#include "draw/layout/LevelCoordinates.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace qm::draw::levelled {

constexpr int kMostSteps = 400;  // tracks a passage is looked for either way of where it is wanted
constexpr double kPassageReach = (kMostSteps + 100) * kTrack;  // beyond the shapes, where passages are kept track of closely

// The points where lines pass a level, sorted but for those added since
// the last lookup, or the last few: a lookup near a point is a search over
// one block and a glance at those few, and the block is merged with them
// only when a lookup finds more waiting. Where the cells answer the
// lookups, the merging waits till all are there. The search goes through
// every kFence-th of the block first: with the lines of the levels about
// it, those stay in the cache while the block would not.
class Passages {
public:
    // Room for this many more passages: a deep page's levels take thousands each.
    void reserve(std::size_t more) { recent_.reserve(recent_.size() + more); }
    void add(double p) { recent_.push_back(p); }
    // All of them sorted.
    const std::vector<double>& sorted() {
        settle();
        return sorted_;
    }
    // Whether `near` holds for one of those in [lo, hi].
    template <typename Near>
    bool any(double lo, double hi, Near near) {
        if (recent_.size() >= kRecent) settle();
        // Those before the fence below lo all lie below it, and the fence
        // after that one is not below it.
        const std::size_t fence = static_cast<std::size_t>(firstNotBelow(fences_.data(), fences_.size(), lo) - fences_.data());
        const std::size_t start = fence == 0 ? 0 : (fence - 1) * kFence;
        const double* end = sorted_.data() + sorted_.size();
        for (const double* it = firstNotBelow(sorted_.data() + start, std::min<std::size_t>(kFence, sorted_.size() - start), lo);
             it != end && *it <= hi; ++it)
            if (near(*it)) return true;
        return std::any_of(recent_.begin(), recent_.end(), [&](double p) { return p >= lo && p <= hi && near(p); });
    }

private:
    static constexpr std::size_t kRecent = 32;
    static constexpr std::size_t kFence = 16;
    // The first of the n sorted values from `first` on that is not below v.
    // Which half to go on in is chosen without a branch: whether a passage
    // lies below v is a toss-up the processor guesses wrong half the time.
    static const double* firstNotBelow(const double* first, std::size_t n, double v) {
        if (n == 0) return first;
        while (n > 1) {
            const std::size_t half = n / 2;
            first += static_cast<std::size_t>(first[half - 1] < v) * half;
            n -= half;
        }
        return first + (*first < v ? 1 : 0);
    }
    void settle() {
        if (recent_.empty()) return;
        std::sort(recent_.begin(), recent_.end());
        if (sorted_.empty()) {
            // The first time, mostly once all passages of the level are in:
            // they become the block as they are.
            sorted_.swap(recent_);
        }
        // Merged from the back, each moved once and no room asked for on the side.
        std::size_t block = sorted_.size(), added = recent_.size(), to = block + added;
        sorted_.resize(to);
        while (added > 0) {
            if (block > 0 && sorted_[block - 1] > recent_[added - 1]) sorted_[--to] = sorted_[--block];
            else sorted_[--to] = recent_[--added];
        }
        recent_.clear();
        fences_.clear();
        for (std::size_t i = 0; i < sorted_.size(); i += kFence) fences_.push_back(sorted_[i]);
    }
    std::vector<double> sorted_, recent_, fences_;
};

// Cells a track wide along the levels, marked in every level where a
// passage lies in them: most lookups meet no marked cell and end there.
// A cell's marks for all levels lie side by side, so that a line going
// straight on through level after level finds them in the cache, where
// each level's own passages would be far apart in memory; so do the
// passages themselves, each word of marks holding those of its levels in
// the marks' order, and a lookup reads the one it meets there. Most marked
// cells hold one passage of a level; for one that holds more, the level's
// own passages answer.
class PassageCells {
public:
    PassageCells(double from, double to, std::size_t levels) : origin_(from), words_((levels + 63) / 64) {
        const double cells = std::floor((to - from) / kTrack) + 1;
        // On a page too large for that many marks none are kept, and every lookup searches.
        cells_ = cells > 0 && cells * static_cast<double>(words_) <= kMostWords ? static_cast<std::size_t>(cells) : 0;
        marks_.resize(cells_ * words_);
    }
    void mark(std::size_t level, double p) {
        const std::optional<std::size_t> c = cellOf(p);
        if (!c) return;
        Word& word = marks_[*c * words_ + level / 64];
        const std::uint64_t bit = std::uint64_t{1} << (level % 64);
        if (word.marked & bit) {
            word.several |= bit;
            return;
        }
        word.passages.insert(word.passages.begin() + std::popcount(word.marked & (bit - 1)), p);
        word.marked |= bit;
    }
    // Whether `near` holds for a passage of the level in [lo, hi]; none
    // when the cells cannot tell and the level's own passages must.
    template <typename Near>
    std::optional<bool> any(std::size_t level, double lo, double hi, Near near) const {
        const std::optional<std::size_t> first = cellOf(lo), last = cellOf(hi);
        if (!first || !last) return std::nullopt;
        const std::uint64_t bit = std::uint64_t{1} << (level % 64);
        for (std::size_t c = *first; c <= *last; ++c) {
            const Word& word = marks_[c * words_ + level / 64];
            if (!(word.marked & bit)) continue;
            if (word.several & bit) return std::nullopt;
            const double p = word.passages[static_cast<std::size_t>(std::popcount(word.marked & (bit - 1)))];
            if (p >= lo && p <= hi && near(p)) return true;
        }
        return false;
    }

private:
    static constexpr double kMostWords = 1 << 22;
    struct Word {
        std::uint64_t marked = 0, several = 0;  // by level, one bit each
        std::vector<double> passages;            // one for each level marked, in their order
    };
    // The cell that holds p, none outside the stretch covered.
    std::optional<std::size_t> cellOf(double p) const {
        const double cell = std::floor((p - origin_) / kTrack);
        if (!(cell >= 0 && cell < static_cast<double>(cells_))) return std::nullopt;
        return static_cast<std::size_t>(cell);
    }
    double origin_;
    std::size_t words_, cells_ = 0;
    std::vector<Word> marks_;
};

struct Level {
    std::vector<int> nodes;  // by p
    double centre = 0, start = 0;  // centre on the level axis now, and as placed
    double before = 0, after = 0;  // how far its shapes reach from the centre towards the last level and the next
    Passages passages;
    std::vector<std::pair<double, double>> gaps;  // along the level between its shapes, a line's clearance off them

    void findGaps(const std::vector<Span>& spans) {
        gaps.clear();
        double start = -std::numeric_limits<double>::infinity();
        for (int n : nodes) {
            gaps.push_back({start, spans[n].p0 - kClear});
            start = std::max(start, spans[n].p1 + kClear);
        }
        gaps.push_back({start, std::numeric_limits<double>::infinity()});
    }
};

// A p in one of the level's free gaps, near the wanted one and a track away
// from every passage there and in the levels next to it, whose lines share
// the channels on either side; the link's own passage through the level
// before (`own`) does not count, so that a link can go straight on.
struct OwnPassage {
    std::size_t level;
    double p;
    // Found a track away from every other passage in its level and those
    // beside it: nothing was added there since, so straight on only the
    // level after this one has to be looked at.
    bool clear = false;
};
struct FoundPassage {
    double p;
    bool clear;  // a track away from the others; else no such p was found and it is the wanted one
};
// Where a line from `from` to `to` would best pass the levels `first`,
// `first + step`, ... (one for each of `wanted`, the places asked for): in
// the free gaps, chosen for all the levels together so that the line goes
// no further across than it must, with few jogs, and near the places asked
// for. Chosen level by level, each gap nearest its wanted place, a line
// passing many levels swings from side to side round the cards.
std::vector<double> straightestWay(const std::vector<Level>& levels, std::size_t first, int step, double from, double to,
                                   const std::vector<double>& wanted);

FoundPassage passageThrough(std::vector<Level>& levels, PassageCells& cells, std::size_t index, double wanted,
                            std::optional<OwnPassage> own);

}  // namespace qm::draw::levelled
