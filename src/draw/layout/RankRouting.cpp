#include "draw/layout/RankRouting.h"

#include "draw/layout/ChannelStacking.h"
#include "draw/layout/ChannelTracks.h"
#include "draw/layout/LabelsBesideCards.h"
#include "draw/layout/LevelPassages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace qm::draw {

namespace {

using namespace levelled;

constexpr double kMinChannel = 0.45; // the least room between two levels
constexpr double kSameLevel = 0.05;  // centres closer than this on the level axis share a level
constexpr double kNudge = 0.005;     // the step by which a port moves off another line
constexpr double kOutOfItsWay = 3.0; // inches across beyond the least a link's room takes it, before its way is chosen again
constexpr double kStraightOn = 1.0;  // a link asked to jog less than this across a channel goes straight on
constexpr double kPortInset = 0.15;  // from a card's corner to the outer lines spread for labels between them
constexpr double kLabelMargin = 0.18;  // more room between lines than a label beside one needs, for a reader's eye

enum class Kind { Down, Up, Flat };

struct Plan {
    Kind kind = Kind::Down;
    int fromLevel = 0, toLevel = 0;
    std::vector<double> passages;  // p where the link crosses each level between its ends, from its owner's on
    double fromPort = 0, toPort = 0;
    int firstChannel = 0;
    std::vector<int> tracks;  // by channel from the first it crosses: its track there, -1 where it needs none

    int step() const { return kind == Kind::Up ? -1 : 1; }
    // Where the link crosses a level between its ends; none for any other level.
    const double* passageAt(int level) const {
        const long i = static_cast<long>(level - fromLevel) * step() - 1;
        return i >= 0 && i < static_cast<long>(passages.size()) ? &passages[static_cast<std::size_t>(i)] : nullptr;
    }
    int levelOfPassage(std::size_t i) const { return fromLevel + step() * static_cast<int>(i + 1); }
    // Where the link meets a level it ends at, or crosses it.
    double pointAt(int level, bool fromSide) const {
        if (level == (fromSide ? fromLevel : toLevel)) return fromSide ? fromPort : toPort;
        return *passageAt(level);
    }
    void crossChannels() {
        firstChannel = kind == Kind::Flat ? fromLevel : std::min(fromLevel, toLevel);
        tracks.assign(kind == Kind::Flat ? 1 : static_cast<std::size_t>(std::abs(toLevel - fromLevel)), -1);
    }
    std::optional<int> trackIn(int channel) const {
        const int i = channel - firstChannel;
        if (i < 0 || i >= static_cast<int>(tracks.size()) || tracks[static_cast<std::size_t>(i)] < 0) return std::nullopt;
        return tracks[static_cast<std::size_t>(i)];
    }
    void setTrack(int channel, int track) { tracks[static_cast<std::size_t>(channel - firstChannel)] = track; }
};

// Labels stacked in rows so that no two of a row overlap along the level.
struct LabelRows {
    struct Taken {
        double lo, hi;
        int label;
    };
    std::vector<std::vector<Taken>> rows;
    std::optional<int> freeRow(double lo, double hi) const {
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (std::none_of(rows[r].begin(), rows[r].end(),
                             [&](const Taken& s) { return lo < s.hi + kRowGap && s.lo < hi + kRowGap; }))
                return static_cast<int>(r);
        return std::nullopt;
    }
    int place(double lo, double hi, int label) {
        if (const auto r = freeRow(lo, hi)) {
            rows[*r].push_back({lo, hi, label});
            return *r;
        }
        rows.push_back({{lo, hi, label}});
        return static_cast<int>(rows.size()) - 1;
    }
    void remove(int label) {
        for (auto& row : rows) std::erase_if(row, [&](const Taken& s) { return s.label == label; });
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
    }
};

// Where a link's label sits: in a band of label rows across a channel,
// beside one of the link's own lines through that band. Band b of a channel
// lies above its track b and below track b - 1: band 0 at the upper level's
// edge, the last below every track at the lower level's edge.
struct LabelSpot {
    int channel = -1;  // -1: the link shows no label
    int band = 0;
    double p0 = 0;      // where the label starts along the level
    int row = 0;
    bool atLower = false;  // beside the line where it meets the channel's lower level
};

// A line across the label bands of a channel: where a link meets the upper
// or the lower level, it runs between that edge and the link's track; a
// link that needs no track runs across the whole channel.
struct Vertical {
    double p;
    int link;
    int first, last;  // the bands it runs through
};

struct Channel {
    std::vector<Horizontal> horizontals;
    std::vector<double> straight;  // where links cross it that need no track there, sorted
    int tracks = 0;
    std::vector<int> trackOf;      // by horizontal
    std::vector<LabelRows> bands;  // one more than tracks
    std::vector<Overhang> overhangs;  // callouts of the levels on either side reaching into it
    std::unordered_map<int, double> lineQ, labelQ;  // by link: its line's place along the channel, its label's top
    double top = 0, bottom = 0, height = 0;

    bool lastBandFromBottom() const { return tracks > 0; }
    // The pairs of items, the first above the second, whose order across the
    // channel is kept wherever they lie: a label and its own line; a label
    // and a line that comes to a level within a reader's reach of it, the
    // line on the side where it does not run through the label (a line that
    // comes down from the upper level there above it, one that goes on down
    // to the lower level below it), or as they are where it runs through
    // either way, and for the labels settled at the lower edge; and two lines
    // that meet a level at one point (the one coming down lies above the one
    // going on down). Every other label and line, and every two labels, may
    // lie either way round.
    std::vector<std::pair<std::size_t, std::size_t>> keptOrders(const std::vector<Stacked>& items,
                                                               const std::vector<std::pair<bool, int>>& whose, std::size_t settledFrom) const {
        std::unordered_map<int, std::size_t> lineOf;  // by link: its line's item
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!whose[i].first) lineOf[whose[i].second] = i;
        struct End {
            double at;
            std::size_t item;
            bool lower;
            bool operator<(const End& o) const { return std::tie(at, item, lower) < std::tie(o.at, o.item, o.lower); }
        };
        std::vector<End> ends;  // where lines meet either level, and their items
        for (const Horizontal& line : horizontals) {
            const std::size_t item = lineOf.at(line.link);
            for (double upper : line.uppers) ends.push_back({upper, item, false});
            if (line.lower) ends.push_back({*line.lower, item, true});
        }
        std::sort(ends.begin(), ends.end());
        std::vector<std::pair<std::size_t, std::size_t>> kept;
        auto keep = [&](std::size_t a, std::size_t b) {
            if (a != b) kept.push_back(std::minmax(a, b));
        };
        for (std::size_t e = 0; e < ends.size(); ++e)
            for (std::size_t f = e + 1; f < ends.size() && ends[f].at < ends[e].at + kOneLine; ++f) keep(ends[e].item, ends[f].item);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!whose[i].first) continue;
            const auto own = lineOf.find(whose[i].second);
            if (own != lineOf.end()) keep(i, own->second);
            std::unordered_map<std::size_t, std::pair<bool, bool>> near;  // by line: an upper end near, a lower end near
            for (auto it = std::lower_bound(ends.begin(), ends.end(), End{items[i].lo - kNearLabel, 0, false});
                 it != ends.end() && it->at < items[i].hi + kNearLabel; ++it) {
                if (own != lineOf.end() && it->item == own->second) continue;
                auto& [upper, lower] = near[it->item];
                (it->lower ? lower : upper) = true;
            }
            for (auto [line, ends] : near) {
                if (i >= settledFrom || ends.first == ends.second) keep(i, line);
                else if (ends.first) kept.push_back({line, i});
                else kept.push_back({i, line});
            }
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        return kept;
    }
    // The lines in the order of their tracks, each band of labels between
    // the tracks around it, stacked from `from` down: the last band's labels
    // toward `bottom` when it is given. The depth this needs.
    // `settles` tells of a link whose label sits at the lower level's edge:
    // it lies as near that edge as the things below it allow; `sinks`, of a
    // link whose track lies as near that edge too: a line going down into
    // its member there then turns off toward its arrowhead near the card,
    // with the labels above it. `labelDepth` tells how deep a link's label
    // lies across the channel; `atOwner`, of a label at its owner's end at
    // the upper level; `room` is the stacking's working room, kept from one
    // channel to the next.
    template <typename Settles, typename Sinks, typename LabelDepth, typename AtOwner>
    double lay(double from, double rowHeight, Settles settles, Sinks sinks, LabelDepth labelDepth, AtOwner atOwner, StackingRoom& room,
               std::optional<double> bottomAt = std::nullopt) {
        std::vector<std::vector<int>> onTrack(static_cast<std::size_t>(tracks));
        for (std::size_t h = 0; h < trackOf.size(); ++h) onTrack[static_cast<std::size_t>(trackOf[h])].push_back(static_cast<int>(h));
        std::vector<Stacked> items;
        std::vector<std::pair<bool, int>> whose;  // (label, link)
        std::size_t settledFrom = std::numeric_limits<std::size_t>::max();
        for (int b = 0; b <= tracks; ++b) {
            const auto& rows = bands[static_cast<std::size_t>(b)].rows;
            const bool settled = b == tracks && lastBandFromBottom();
            if (settled) settledFrom = items.size();
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (const auto& taken : rows[settled ? rows.size() - 1 - r : r]) {
                    items.push_back({taken.lo, taken.hi, true, settles(taken.label), labelDepth(taken.label), atOwner(taken.label)});
                    whose.push_back({true, taken.label});
                }
            if (b == tracks) break;
            for (int h : onTrack[static_cast<std::size_t>(b)]) {
                const Horizontal& line = horizontals[static_cast<std::size_t>(h)];
                items.push_back({line.lo, line.hi, false, sinks(line.link)});
                whose.push_back({false, line.link});
            }
        }
        settledFrom = std::min(settledFrom, items.size());
        const Stacking stacking = stackAcross(items, rowHeight - kRowGap, settledFrom, keptOrders(items, whose, settledFrom), overhangs, &room,
                                              bottomAt ? *bottomAt - from : 0.0);
        lineQ.clear();
        labelQ.clear();
        for (std::size_t i = 0; i < items.size(); ++i) (whose[i].first ? labelQ : lineQ)[whose[i].second] = from + stacking.tops[i];
        return stacking.depth;
    }
};

// How many of the stretches [first, end) of levels or channels, each handed
// to `stretch` by `eachStretch`, cover each of the first `count`.
template <typename EachStretch>
std::vector<std::size_t> coveredCounts(std::size_t count, EachStretch eachStretch) {
    std::vector<std::ptrdiff_t> change(count + 1, 0);  // from one to the next
    eachStretch([&](int first, int end) {
        if (first >= end) return;
        ++change[static_cast<std::size_t>(first)];
        --change[static_cast<std::size_t>(end)];
    });
    std::vector<std::size_t> covered(count);
    std::ptrdiff_t running = 0;
    for (std::size_t i = 0; i < count; ++i) covered[i] = static_cast<std::size_t>(running += change[i]);
    return covered;
}

}  // namespace

RankLayout routeInRanks(const std::vector<Point>& centres, const std::vector<Box>& boxes,
                        const std::vector<RankLink>& links, bool acrossIsX, const LayoutWatch& watch,
                        const std::vector<bool>& reachOut) {
    const Frame frame{acrossIsX};
    const std::size_t n = centres.size();
    std::vector<Span> spans(n);
    for (std::size_t i = 0; i < n; ++i) spans[i] = frame.toLevel(boxes[i]);

    // Levels, in the order the flow goes.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    auto centreQ = [&](int i) { return acrossIsX ? centres[i].x : -centres[i].y; };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return centreQ(a) < centreQ(b); });
    std::vector<Level> levels;
    std::vector<int> levelOf(n, 0);
    auto reachesOut = [&](std::size_t i) { return i < reachOut.size() && reachOut[i]; };
    for (int i : order) {
        if (levels.empty() || centreQ(i) - levels.back().centre > kSameLevel) levels.push_back({{}, centreQ(i), centreQ(i), 0, 0, {}, {}});
        levels.back().nodes.push_back(i);
        levelOf[i] = static_cast<int>(levels.size()) - 1;
        if (reachesOut(i)) continue;
        levels.back().before = std::max(levels.back().before, levels.back().centre - spans[i].q0);
        levels.back().after = std::max(levels.back().after, spans[i].q1 - levels.back().centre);
    }
    // Passages lie within a few hundred tracks of the shapes.
    double firstP = std::numeric_limits<double>::infinity(), lastP = -firstP;
    for (const Span& s : spans) {
        firstP = std::min(firstP, s.p0);
        lastP = std::max(lastP, s.p1);
    }
    for (Level& level : levels) {
        std::sort(level.nodes.begin(), level.nodes.end(), [&](int a, int b) { return spans[a].p0 < spans[b].p0; });
        level.findGaps(spans);
    }
    PassageCells cells(firstP - kPassageReach, lastP + kPassageReach, levels.size());
    {
        // Every link passes each level between its ends once.
        const std::vector<std::size_t> passing = coveredCounts(levels.size(), [&](auto stretch) {
            for (const RankLink& link : links) {
                const auto [upper, lower] = std::minmax(levelOf[link.from], levelOf[link.to]);
                stretch(upper + 1, lower);
            }
        });
        for (std::size_t l = 0; l < levels.size(); ++l) levels[l].passages.reserve(passing[l]);
    }
    auto centreP = [&](int i) { return (spans[i].p0 + spans[i].p1) / 2; };

    // Which way each link goes, and where it crosses the levels between its ends.
    std::vector<Plan> plans(links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        watch.step(LayoutStage::Routing, k, links.size());
        Plan& plan = plans[k];
        plan.fromLevel = levelOf[links[k].from];
        plan.toLevel = levelOf[links[k].to];
        plan.kind = plan.fromLevel < plan.toLevel ? Kind::Down : plan.fromLevel > plan.toLevel ? Kind::Up : Kind::Flat;
        const int step = plan.kind == Kind::Up ? -1 : 1;
        const double from = centreP(links[k].from), to = centreP(links[k].to);
        // Where the placement left room for it; else half way across in the
        // first channel, then straight on while the levels leave room, the
        // rest in the last channel.
        std::optional<OwnPassage> own;
        plan.passages.reserve(static_cast<std::size_t>(std::max(0, std::abs(plan.toLevel - plan.fromLevel) - 1)));
        const std::vector<double>& room = links[k].passes;
        const bool roomLeft = room.size() == static_cast<std::size_t>(std::max(0, std::abs(plan.toLevel - plan.fromLevel) - 1));
        // Room that takes a link well out of its way, round cards on one
        // side and then the other, is given up where a straighter way through
        // the levels' gaps is found for it.
        std::vector<double> way = roomLeft ? room : std::vector<double>{};
        double swing = -std::abs(to - from), last = from;
        for (double p : way) swing += std::abs(p - std::exchange(last, p));
        swing += std::abs(to - last);
        if (!way.empty() && swing > kOutOfItsWay)
            way = straightestWay(levels, static_cast<std::size_t>(plan.fromLevel + step), step, from, to, way);
        for (int l = plan.fromLevel + step; plan.kind != Kind::Flat && l != plan.toLevel; l += step) {
            // Taken on the page's grid of tracks: lines through neighbouring
            // levels then lie on one track or a whole track apart, and a
            // bundle of them stays straight.
            double wanted = roomLeft ? std::round(way[plan.passages.size()] / kTrack) * kTrack : own ? own->p : (from + to) / 2;
            // Nearly straight on is straight on: a jog of less would only take a track.
            if (own && std::abs(wanted - own->p) < kStraightOn) wanted = own->p;
            const auto [p, clear] = passageThrough(levels, cells, static_cast<std::size_t>(l), wanted, own);
            plan.passages.push_back(p);
            own = OwnPassage{static_cast<std::size_t>(l), p, clear};
        }
        plan.crossChannels();
    }

    // Ports: points of their own along the side that faces each link's next point.
    struct PortRequest {
        std::size_t link;
        bool fromEnd;
        double key;
    };
    std::map<std::pair<int, bool>, std::vector<PortRequest>> sides;  // (node, lower side): requests
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        const int from = links[k].from, to = links[k].to;
        auto nextFrom = [&] {
            if (plan.kind == Kind::Flat) return centreP(to) + (from == to ? -0.001 : 0);
            const double* p = plan.passageAt(plan.fromLevel + plan.step());
            return p ? *p : centreP(to);
        };
        auto nextTo = [&] {
            if (plan.kind == Kind::Flat) return centreP(from) + (from == to ? 0.001 : 0);
            const double* p = plan.passageAt(plan.toLevel - plan.step());
            return p ? *p : centreP(from);
        };
        sides[{from, plan.kind != Kind::Up}].push_back({k, true, nextFrom()});
        sides[{to, plan.kind != Kind::Down}].push_back({k, false, nextTo()});
    }
    // Spread evenly, each port moved a little where a long line passes the
    // level across its channel within a track of it: a line that comes down
    // where another goes on down must take the track above the other's, and
    // two sets that cross in the channel, each meeting it where the other
    // does, would need both orders, so that one ran down the other's line.
    auto clearOf = [](const std::vector<double>& passages, double p) {
        auto it = std::lower_bound(passages.begin(), passages.end(), p - kOneLine);
        return it == passages.end() || *it >= p + kOneLine;
    };
    // Where the arrowheads of labelled sets come into a side between its
    // first and last lines, and a share each leaves no room for their
    // labels beside them, each such line stands a label's width and a
    // reader's margin right of the line before it, where that leaves the
    // side's other lines room enough: the labels at the ends go outward and
    // each of the others into the room left of its line, right at its
    // arrowhead with no other line close by. All of them, or none.
    auto spreadForLabels = [&](const Span& s, const std::vector<PortRequest>& requests, std::vector<double>& at) {
        const std::size_t count = requests.size();
        if (count < 3) return;
        std::vector<double> room(count - 1, 0.0);  // by gap: what a label needs there, 0 where none goes
        double wide = 0;
        std::size_t narrow = count - 1;
        for (std::size_t i = 1; i + 1 < count; ++i) {
            const RankLink& link = links[requests[i].link];
            if (requests[i].fromEnd || link.labelWidth <= 0) continue;
            room[i - 1] = frame.along(link.labelWidth, link.labelHeight) + kLabelGap + kNearLabel + kLabelMargin;
            wide += room[i - 1];
            --narrow;
        }
        const double rest = s.p1 - s.p0 - 2 * kPortInset - wide;
        if (wide == 0 || rest < static_cast<double>(narrow) * 2 * kTrack) return;
        const double share = narrow > 0 ? rest / static_cast<double>(narrow) : 0.0;
        double p = s.p0 + kPortInset + (narrow > 0 ? 0.0 : rest / 2);
        for (std::size_t i = 0; i < count; ++i) {
            at[i] = p;
            if (i + 1 < count) p += room[i] > 0 ? room[i] : share;
        }
    };
    for (auto& [side, requests] : sides) {
        std::stable_sort(requests.begin(), requests.end(), [](auto& a, auto& b) { return a.key < b.key; });
        const Span& s = spans[side.first];
        const int facing = levelOf[side.first] + (side.second ? 1 : -1);
        const std::vector<double> none;
        const std::vector<double>& across =
            facing >= 0 && facing < static_cast<int>(levels.size()) ? levels[facing].passages.sorted() : none;
        // Where a label fits between two lines, they run from end to end of
        // the side, a line's clearance in from its corners, as far apart as
        // the side lets them; else a share of the side each, its line in the
        // middle of it. A lone line meets the middle.
        const std::size_t count = requests.size();
        double narrowest = std::numeric_limits<double>::infinity();
        for (const PortRequest& r : requests)
            if (links[r.link].labelWidth > 0) narrowest = std::min(narrowest, frame.along(links[r.link].labelWidth, links[r.link].labelHeight));
        const double endToEnd = count > 1 ? (s.p1 - s.p0 - 2 * kClear) / static_cast<double>(count - 1) : 0.0;
        const bool spread = endToEnd >= narrowest + 2 * kLabelGap;
        const double pitch = spread ? endToEnd : (s.p1 - s.p0) / static_cast<double>(count + 1);
        const double edge = spread ? kClear : pitch;
        std::vector<double> evenAt(count);
        for (std::size_t i = 0; i < count; ++i) evenAt[i] = s.p0 + edge + pitch * static_cast<double>(i);
        // On a crowded side the names of the lines at its ends go outward,
        // the only room they have at their arrowheads: the first and the
        // last lines that end there with a name move to those ends, past
        // lines that leave the card there or show no name.
        if (!spread && count >= 3) {
            auto labelledEnd = [&](const PortRequest& r) { return !r.fromEnd && links[r.link].labelWidth > 0; };
            auto firstLabelled = std::find_if(requests.begin(), requests.end(), labelledEnd);
            if (firstLabelled != requests.end() && firstLabelled != requests.begin())
                std::rotate(requests.begin(), firstLabelled, firstLabelled + 1);
            auto lastLabelled = std::find_if(requests.rbegin(), requests.rend() - 1, labelledEnd);
            if (lastLabelled != requests.rend() - 1 && lastLabelled != requests.rbegin())
                std::rotate(requests.rbegin(), lastLabelled, lastLabelled + 1);
            spreadForLabels(s, requests, evenAt);
        }
        double last = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            const double even = evenAt[i];
            double p = even;
            if (!clearOf(across, p)) {
                // Within its share of the side, a line's width off its neighbours.
                const double lo = std::max(s.p0 + std::min(edge, pitch / 2), last + kOneLine);
                const double next = i + 1 < count ? evenAt[i + 1] : even + pitch;
                const double hi = std::min(s.p1 - std::min(edge, pitch / 2), next - kOneLine);
                for (double shift = kNudge; shift <= pitch; shift += kNudge) {
                    if (even + shift <= hi && clearOf(across, even + shift)) {
                        p = even + shift;
                        break;
                    }
                    if (even - shift >= lo && clearOf(across, even - shift)) {
                        p = even - shift;
                        break;
                    }
                }
            }
            last = p;
            (requests[i].fromEnd ? plans[requests[i].link].fromPort : plans[requests[i].link].toPort) = p;
        }
    }

    // Channels: channel c lies below level c. Each link runs across the channels it passes.
    std::vector<Channel> channels(levels.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!reachesOut(i)) continue;
        const std::size_t l = static_cast<std::size_t>(levelOf[i]);
        const Level& level = levels[l];
        const double below = spans[i].q1 - (level.centre + level.after), above = level.centre - level.before - spans[i].q0;
        if (below > 0 && l + 1 < levels.size()) channels[l].overhangs.push_back({spans[i].p0, spans[i].p1, below, false});
        if (above > 0 && l > 0) channels[l - 1].overhangs.push_back({spans[i].p0, spans[i].p1, above, true});
    }
    {
        // Most links that pass a channel run straight across it: room for
        // them all at once, so that the long lists are not copied as they grow.
        const std::vector<std::size_t> passing = coveredCounts(channels.size(), [&](auto stretch) {
            for (const Plan& plan : plans) stretch(std::min(plan.fromLevel, plan.toLevel), std::max(plan.fromLevel, plan.toLevel));
        });
        for (std::size_t c = 0; c < channels.size(); ++c) channels[c].straight.reserve(passing[c]);
    }
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        auto pointAt = [&](int level, bool fromSide) { return plan.pointAt(level, fromSide); };
        // `upper` meets the channel's upper level, `lower` its lower one.
        auto across = [&](int channel, double upper, double lower) {
            if (std::abs(upper - lower) < 1e-6) {
                channels[channel].straight.push_back(upper);
                return;
            }
            channels[channel].horizontals.push_back(
                {static_cast<int>(k), std::min(upper, lower), std::max(upper, lower), {upper}, lower});
        };
        if (plan.kind == Kind::Flat) {
            channels[plan.fromLevel].horizontals.push_back({static_cast<int>(k), std::min(plan.fromPort, plan.toPort),
                                                            std::max(plan.fromPort, plan.toPort),
                                                            {plan.fromPort, plan.toPort}, std::nullopt});
        } else if (plan.kind == Kind::Down) {
            for (int c = plan.fromLevel; c < plan.toLevel; ++c) across(c, pointAt(c, true), pointAt(c + 1, false));
        } else {
            for (int c = plan.toLevel; c < plan.fromLevel; ++c) across(c, pointAt(c, false), pointAt(c + 1, true));
        }
    }
    // The corners of link k's label at its member's end and at its owner's:
    // channel, and whether the line meets the channel's lower level there.
    auto cornerAt = [&](std::size_t k, bool memberEnd) -> std::pair<int, bool> {
        const Plan& plan = plans[k];
        if (plan.kind == Kind::Down) return memberEnd ? std::pair{plan.toLevel - 1, true} : std::pair{plan.fromLevel, false};
        if (plan.kind == Kind::Up) return memberEnd ? std::pair{plan.toLevel, false} : std::pair{plan.fromLevel - 1, true};
        return {-1, false};
    };
    for (Channel& channel : channels)
        std::sort(channel.straight.begin(), channel.straight.end());
    // Tracks across channel c, the corners of the labels wished free
    // (`cornered`, by link: at the member's end, and also at the owner's)
    // kept free where they can be; and the lines that turn in it, across
    // its label bands, by where they run along the level (those that run
    // straight across all its bands are in its `straight`).
    enum class Cornered { None, MemberEnd, BothEnds };
    std::vector<std::vector<Vertical>> verticals(channels.size());
    auto layTracks = [&](std::size_t c, const std::vector<Cornered>& cornered) {
        Channel& channel = channels[c];
        std::vector<Corner> corners;
        for (std::size_t h = 0; h < channel.horizontals.size(); ++h) {
            const int k = channel.horizontals[h].link;
            const double width = frame.along(links[k].labelWidth, links[k].labelHeight);
            for (bool memberEnd : {true, false}) {
                if (cornered[k] == Cornered::None || (!memberEnd && cornered[k] != Cornered::BothEnds)) continue;
                const auto [at, atLower] = cornerAt(k, memberEnd);
                if (at == static_cast<int>(c)) corners.push_back({static_cast<int>(h), width, atLower});
            }
        }
        const std::vector<int> tracks = assignTracks(channel.horizontals, cornerOrders(channel.horizontals, corners), channel.overhangs);
        for (std::size_t h = 0; h < tracks.size(); ++h) plans[channel.horizontals[h].link].setTrack(static_cast<int>(c), tracks[h]);
        channel.tracks = tracks.empty() ? 0 : *std::max_element(tracks.begin(), tracks.end()) + 1;
        channel.trackOf = tracks;
        channel.bands.assign(static_cast<std::size_t>(channel.tracks) + 1, {});
        verticals[c].clear();
        for (std::size_t h = 0; h < tracks.size(); ++h) {
            const Horizontal& line = channel.horizontals[h];
            for (double upper : line.uppers) verticals[c].push_back({upper, line.link, 0, tracks[h]});
            if (line.lower) verticals[c].push_back({*line.lower, line.link, tracks[h] + 1, channel.tracks});
        }
        std::sort(verticals[c].begin(), verticals[c].end(), [](const Vertical& a, const Vertical& b) { return a.p < b.p; });
    };
    std::vector<Cornered> cornered(links.size(), Cornered::None);
    for (std::size_t c = 0; c < channels.size(); ++c) layTracks(c, cornered);

    // Each label beside its line's last stretch into its member, or else
    // beside its first out of its owner, in the band across the channel
    // where the fewest other lines run through it: best none, and in a row
    // it finds room in.
    double rowHeight = 0;
    for (const RankLink& link : links)
        rowHeight = std::max(rowHeight, frame.across(link.labelWidth, link.labelHeight) + kRowGap);
    // Every spot of link k's label, with the other lines through it, handed
    // to `visit` in turn until it returns false.
    struct Option {
        LabelSpot spot;
        int crossing;
        int near;  // other lines that pass the label as near as a reader would give it to them, not through it
        int candidate, fromEdge;
        bool inward;  // toward the middle of the card the line meets there, where its other lines come
    };
    std::vector<int> through, nearBy;
    auto eachOption = [&](std::size_t k, auto visit) {
        const Plan& plan = plans[k];
        const RankLink& link = links[k];
        const double along = frame.along(link.labelWidth, link.labelHeight);
        struct Candidate {
            int channel;
            bool upper;  // the line meets the channel's upper level there, else its lower one
            double port;
            double middle;  // of the card the line meets there
        };
        std::vector<Candidate> candidates;
        const double member = centreP(link.to), owner = centreP(link.from);
        if (plan.kind == Kind::Down) {
            candidates = {{plan.toLevel - 1, false, plan.toPort, member}, {plan.fromLevel, true, plan.fromPort, owner}};
        } else if (plan.kind == Kind::Up) {
            candidates = {{plan.toLevel, true, plan.toPort, member}, {plan.fromLevel - 1, false, plan.fromPort, owner}};
        } else {
            candidates = {{plan.fromLevel, true, plan.toPort, member}, {plan.fromLevel, true, plan.fromPort, owner}};
        }
        for (std::size_t ci = 0; ci < candidates.size(); ++ci) {
            const Candidate& c = candidates[ci];
            const int last = channels[c.channel].tracks;
            // The bands the link's own line runs through there.
            int from = 0, to = last;
            const std::optional<int> track = plan.trackIn(c.channel);
            if (track) {
                if (c.upper) to = *track;
                else from = *track + 1;
            }
            // Where the link itself crosses the channel straight, if it does.
            std::optional<double> ownStraight;
            if (!track && plan.kind != Kind::Flat) ownStraight = plan.pointAt(c.channel, plan.kind == Kind::Down);
            // A spot on either side of the line in each band it runs through.
            for (double p0 : {c.port + kLabelGap, c.port - kLabelGap - along}) {
                const bool inward = (p0 > c.port) == (c.port < c.middle);
                // Other lines through the label's stretch widened by `margin`, counted by band.
                auto countBy = [&](double margin, std::vector<int>& count) {
                    count.assign(static_cast<std::size_t>(last) + 2, 0);
                    const double lo = p0 - margin, hi = p0 + along + margin;
                    const auto& lines = verticals[c.channel];
                    auto it = std::lower_bound(lines.begin(), lines.end(), lo, [](const Vertical& v, double p) { return v.p < p; });
                    for (; it != lines.end() && it->p < hi; ++it) {
                        if (it->link == static_cast<int>(k)) continue;
                        ++count[it->first];
                        --count[it->last + 1];
                    }
                    const auto& straight = channels[c.channel].straight;
                    const auto first = std::lower_bound(straight.begin(), straight.end(), lo);
                    int others = static_cast<int>(std::lower_bound(first, straight.end(), hi) - first);
                    if (ownStraight && !(*ownStraight < lo) && *ownStraight < hi) --others;
                    count[0] += others;
                    count[static_cast<std::size_t>(last) + 1] -= others;
                };
                countBy(kLabelGap, through);
                countBy(kNearLabel, nearBy);
                int crossing = 0, near = 0;
                for (int band = 0; band <= to; ++band) {
                    crossing += through[band];
                    near += nearBy[band];
                    if (band >= from && !visit(Option{{c.channel, band, p0, 0, !c.upper}, crossing, near - crossing, static_cast<int>(ci),
                                                      c.upper ? band : last - band, inward}))
                        return;
                }
            }
        }
    };
    // The spots that the fewest other lines cross, in their order: a label
    // takes one of those, and moves later only to another crossed no more.
    // A wide channel has hundreds of bands, and the others are never looked at.
    auto leastCrossedOptionsOf = [&](std::size_t k) {
        std::vector<Option> options;
        eachOption(k, [&](const Option& o) {
            if (!options.empty() && o.crossing > options.front().crossing) return true;
            if (!options.empty() && o.crossing < options.front().crossing) options.clear();
            options.push_back(o);
            return true;
        });
        return options;
    };
    auto hasLabel = [&](std::size_t k) { return links[k].labelWidth > 0 && links[k].labelHeight > 0; };
    // A member card less deep than its level leaves room between its side
    // and the channel where no line runs but those of its own ports: a label
    // there sits at its arrowhead, with no other line close by, and takes no
    // row of the channel.
    const std::vector<std::optional<BesideCard>> besideCard = labelsBesideCards(
        levels, levelOf, spans, links, frame, [&](std::size_t k) -> std::optional<std::pair<bool, double>> {
            const Plan& plan = plans[k];
            if (!hasLabel(k) || plan.kind == Kind::Flat) return std::nullopt;
            return std::pair{plan.kind == Kind::Up, plan.toPort};
        },
        [&](std::size_t k, int node, bool lowerSide, double lo, double hi) {
            Level& level = levels[static_cast<std::size_t>(levelOf[static_cast<std::size_t>(node)])];
            const std::vector<double>& passing = level.passages.sorted();
            if (const auto it = std::lower_bound(passing.begin(), passing.end(), lo); it != passing.end() && *it < hi) return true;
            for (int n : level.nodes) {
                if (spans[n].p0 > hi) break;
                const auto it = spans[n].p1 < lo ? sides.end() : sides.find({n, lowerSide});
                if (it == sides.end()) continue;
                for (const PortRequest& r : it->second) {
                    const double p = r.fromEnd ? plans[r.link].fromPort : plans[r.link].toPort;
                    if (r.link != k && p > lo && p < hi) return true;
                }
            }
            return false;
        });
    auto inChannel = [&](std::size_t k) { return hasLabel(k) && !besideCard[k]; };
    // Labels that every spot leaves crossed ask for the tracks into their
    // members to be ordered so that their corners there stay free; those
    // still crossed, for the tracks out of their owners too.
    for (Cornered more : {Cornered::MemberEnd, Cornered::BothEnds}) {
        std::set<int> reordered;
        for (std::size_t k = 0; k < links.size(); ++k) {
            if (!inChannel(k) || plans[k].kind == Kind::Flat) continue;
            bool free = false;
            eachOption(k, [&](const Option& o) { return !(free = o.crossing == 0); });
            if (free) continue;
            cornered[k] = more;
            reordered.insert(cornerAt(k, true).first);
            reordered.insert(cornerAt(k, false).first);
        }
        for (int c : reordered) layTracks(static_cast<std::size_t>(c), cornered);
    }

    std::vector<LabelSpot> spots(links.size());
    std::vector<int> crossingOf(links.size(), 0), nearOf(links.size(), 0), candidateOf(links.size(), 0);
    std::vector<std::vector<Option>> options(links.size());
    auto alongOf = [&](std::size_t k) { return frame.along(links[k].labelWidth, links[k].labelHeight); };
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (!inChannel(k)) continue;
        options[k] = leastCrossedOptionsOf(k);
        const double along = alongOf(k);
        const Option* best = nullptr;
        std::tuple<int, int, int, bool, bool, int> bestScore{std::numeric_limits<int>::max(), 0, 0, false, false, 0};
        for (const Option& o : options[k]) {
            // A name with another line as near as its own reads as that
            // line's: a spot clear of them comes before one at the arrowhead.
            // Whether the spot needs a new row is looked up only where the
            // lines it crosses and near it and its candidate leave it in the running.
            if (std::tie(o.crossing, o.near, o.candidate) > std::tie(std::get<0>(bestScore), std::get<1>(bestScore), std::get<2>(bestScore))) continue;
            const bool newRow = !channels[o.spot.channel].bands[o.spot.band].freeRow(o.spot.p0, o.spot.p0 + along);
            const std::tuple<int, int, int, bool, bool, int> score{o.crossing, o.near, o.candidate, newRow, o.inward, o.fromEdge};
            if (score >= bestScore) continue;
            bestScore = score;
            best = &o;
        }
        spots[k] = best->spot;
        crossingOf[k] = best->crossing;
        nearOf[k] = best->near;
        candidateOf[k] = best->candidate;
        spots[k].row = channels[spots[k].channel].bands[spots[k].band].place(spots[k].p0, spots[k].p0 + along, static_cast<int>(k));
    }
    // Each band of labels costs its channel room: a band whose labels all
    // find room in the rows of other bands, crossed no more there and with no
    // more other lines as near, is given up. A name moved beside another
    // set's line would read as that set's, which costs a reader more than
    // the band costs the page; but a name that moves from its owner's end to
    // its arrowhead reads better there even so.
    std::vector<std::pair<std::size_t, std::pair<int, int>>> bands;  // labels in it, (channel, band)
    std::map<std::pair<int, int>, std::vector<std::size_t>> labelsIn;  // (channel, band): its labels' links, in order
    for (std::size_t k = 0; k < links.size(); ++k)
        if (spots[k].channel >= 0) labelsIn[{spots[k].channel, spots[k].band}].push_back(k);
    for (const auto& [band, labels] : labelsIn) bands.push_back({labels.size(), band});
    std::stable_sort(bands.begin(), bands.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [unused, band] : bands) {
        const std::vector<std::size_t> inBand = labelsIn[band];
        std::vector<std::pair<std::size_t, const Option*>> moved;
        for (std::size_t k : inBand) {
            const double along = alongOf(k);
            const Option* to = nullptr;
            for (const Option& o : options[k]) {
                const bool toArrowhead = o.candidate < candidateOf[k];
                if (o.crossing > crossingOf[k] || (o.near > nearOf[k] && !toArrowhead) ||
                    (o.spot.channel == band.first && o.spot.band == band.second))
                    continue;
                const LabelRows& rows = channels[o.spot.channel].bands[o.spot.band];
                if (rows.rows.empty() || !rows.freeRow(o.spot.p0, o.spot.p0 + along)) continue;
                if (!to || std::tie(o.crossing, o.candidate, o.fromEdge) < std::tie(to->crossing, to->candidate, to->fromEdge)) to = &o;
            }
            if (!to) break;
            channels[to->spot.channel].bands[to->spot.band].place(to->spot.p0, to->spot.p0 + along, static_cast<int>(k));
            moved.push_back({k, to});
        }
        for (const auto& [k, to] : moved) channels[to->spot.channel].bands[to->spot.band].remove(static_cast<int>(k));
        if (moved.size() < inBand.size()) continue;
        channels[band.first].bands[band.second].rows.clear();
        labelsIn[band].clear();
        for (const auto& [k, to] : moved) {
            std::vector<std::size_t>& now = labelsIn[{to->spot.channel, to->spot.band}];
            now.insert(std::lower_bound(now.begin(), now.end(), k), k);
            spots[k] = to->spot;
            spots[k].row = channels[to->spot.channel].bands[to->spot.band].place(to->spot.p0, to->spot.p0 + alongOf(k), static_cast<int>(k));
            crossingOf[k] = to->crossing;
            nearOf[k] = to->near;
            candidateOf[k] = to->candidate;
        }
    }
    auto settles = [&](int k) { return spots[static_cast<std::size_t>(k)].atLower; };
    // Every track sinks toward the lower level but that of a line going up
    // into its member on the upper one, which turns off near that member. A
    // line that goes on down lies low as well: else a line into a member
    // that runs above it, not to cross it where it goes down, is held up too.
    auto sinksIn = [&plans](std::size_t c) {
        return [&plans, c](int k) {
            const Plan& plan = plans[static_cast<std::size_t>(k)];
            return plan.kind == Kind::Down || (plan.kind == Kind::Up && plan.toLevel != static_cast<int>(c));
        };
    };
    // Each label as deep across the channel as it is itself.
    auto labelDepth = [&](int k) { return frame.across(links[static_cast<std::size_t>(k)].labelWidth, links[static_cast<std::size_t>(k)].labelHeight); };
    auto atOwner = [&](int k) { return !spots[static_cast<std::size_t>(k)].atLower && plans[static_cast<std::size_t>(k)].kind != Kind::Up; };
    StackingRoom room;
    for (std::size_t c = 0; c < channels.size(); ++c)
        channels[c].height = std::max(kMinChannel, channels[c].lay(0, rowHeight, settles, sinksIn(c), labelDepth, atOwner, room));

    // The levels moved apart as far as their channels need.
    for (std::size_t l = 1; l < levels.size(); ++l) {
        const Level& above = levels[l - 1];
        levels[l].centre = std::max(levels[l].centre, above.centre + above.after + channels[l - 1].height + levels[l].before);
    }
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].top = levels[c].centre + levels[c].after;
        channels[c].bottom = c + 1 < levels.size() ? levels[c + 1].centre - levels[c + 1].before
                                                   : channels[c].top + channels[c].height;
        channels[c].lay(channels[c].top, rowHeight, settles, sinksIn(c), labelDepth, atOwner, room, channels[c].bottom);
    }
    RankLayout result;
    result.centres.resize(n);
    std::vector<Span> placed = spans;
    for (std::size_t i = 0; i < n; ++i) {
        const double shift = levels[levelOf[i]].centre - levels[levelOf[i]].start;
        placed[i].q0 += shift;
        placed[i].q1 += shift;
        result.centres[i] = frame.toPage(centreP(static_cast<int>(i)), (placed[i].q0 + placed[i].q1) / 2);
    }

    result.routes.resize(links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        const RankLink& link = links[k];
        std::vector<std::pair<double, double>> pq;  // (p, q)
        const Span& from = placed[link.from];
        const Span& to = placed[link.to];
        auto turn = [&](int c, double a, double b) {
            const std::optional<int> track = plan.trackIn(c);
            if (!track) return;
            const double q = channels[c].lineQ.at(static_cast<int>(k));
            pq.push_back({a, q});
            pq.push_back({b, q});
        };
        auto pointAt = [&](int level, bool fromSide) { return plan.pointAt(level, fromSide); };
        if (plan.kind == Kind::Down) {
            pq.push_back({plan.fromPort, from.q1});
            for (int c = plan.fromLevel; c < plan.toLevel; ++c) turn(c, pointAt(c, true), pointAt(c + 1, false));
            pq.push_back({plan.toPort, to.q0});
        } else if (plan.kind == Kind::Up) {
            pq.push_back({plan.fromPort, from.q0});
            for (int c = plan.fromLevel - 1; c >= plan.toLevel; --c) turn(c, pointAt(c + 1, true), pointAt(c, false));
            pq.push_back({plan.toPort, to.q1});
        } else {
            pq.push_back({plan.fromPort, from.q1});
            turn(plan.fromLevel, plan.fromPort, plan.toPort);
            pq.push_back({plan.toPort, to.q1});
        }
        for (auto [p, q] : pq) result.routes[k].points.push_back(frame.toPage(p, q));

        const double along = frame.along(link.labelWidth, link.labelHeight);
        const double across = frame.across(link.labelWidth, link.labelHeight);
        auto labelAt = [&](double p0, double q0) {
            const Point a = frame.toPage(p0, q0), b = frame.toPage(p0 + along, q0 + across);
            result.routes[k].label = Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        };
        if (const std::optional<BesideCard>& beside = besideCard[k]) {
            labelAt(beside->p0, plan.kind == Kind::Up ? to.q1 + beside->off : to.q0 - beside->off - across);
            continue;
        }
        const LabelSpot& spot = spots[k];
        if (spot.channel < 0) continue;
        labelAt(spot.p0, channels[spot.channel].labelQ.at(static_cast<int>(k)));
    }
    return result;
}

}  // namespace qm::draw
