#include "draw/layout/CalloutsBeside.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm::draw {

namespace {

constexpr double kGap = 0.1;  // between a shape and its callouts: too narrow for a line to pass

}  // namespace

FoldedCallouts foldCallouts(const LayoutGraph& whole, const std::vector<bool>& isCallout, bool acrossIsX,
                            bool intoChannels) {
    const std::size_t n = whole.sizes.size();
    std::vector<int> host(n, -1);  // callout: the shape it is glued to
    for (const auto& link : whole.links)
        if (isCallout[link.from] && !isCallout[link.to]) host[link.from] = link.to;
        else if (isCallout[link.to] && !isCallout[link.from]) host[link.to] = link.from;

    FoldedCallouts folded;
    folded.nodeOf.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (host[i] >= 0) continue;
        folded.nodeOf[i] = static_cast<int>(folded.graph.sizes.size());
        folded.graph.sizes.push_back(whole.sizes[i]);
        folded.callouts.emplace_back();
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (host[i] < 0) continue;
        const int node = folded.nodeOf[host[i]];
        folded.nodeOf[i] = node;
        folded.callouts[node].push_back(static_cast<int>(i));
        LayoutGraph::Size& size = folded.graph.sizes[node];
        const LayoutGraph::Size& callout = whole.sizes[i];
        if (acrossIsX) {
            // Past the shape's far side, below and above it: the callouts make the box wider
            // unless they reach into the channel beyond.
            if (!intoChannels) size.width = std::max(size.width, whole.sizes[host[i]].width + kGap + callout.width);
            size.height += kGap + callout.height;
        } else {
            // In a column beside the shape, centred on it: each leader runs to the shape
            // through the gap, clear of the callouts above and below it.
            const auto& column = folded.callouts[node];
            double widest = 0, tall = -kGap;
            for (int c : column) {
                widest = std::max(widest, whole.sizes[c].width);
                tall += kGap + whole.sizes[c].height;
            }
            const LayoutGraph::Size& own = whole.sizes[host[i]];
            size.width = own.width + kGap + widest;
            size.height = intoChannels ? own.height : std::max(own.height, tall);
        }
    }
    for (const auto& link : whole.links) {
        const int from = folded.nodeOf[link.from], to = folded.nodeOf[link.to];
        if (from != to) folded.graph.links.push_back({from, to, link.minlen});
    }
    return folded;
}

std::vector<bool> columnsAwayFromLinks(const FoldedCallouts& folded, const std::vector<Point>& centres) {
    const std::size_t n = folded.graph.sizes.size();
    // Lines to linked nodes that lie more across than up or down reach the
    // shape through its side. Each weighs the more the nearer its node: the
    // way round the column's end costs every line about the same, which
    // doubles a short line and is lost in a long one.
    std::vector<double> leftward(n, 0), rightward(n, 0);
    for (const auto& link : folded.graph.links)
        for (const auto& [from, to] : {std::pair{link.from, link.to}, std::pair{link.to, link.from}}) {
            const double dx = centres[to].x - centres[from].x, dy = centres[to].y - centres[from].y;
            const double distance = std::max(1.0, std::abs(dx) + std::abs(dy));
            if (std::abs(dx) > std::abs(dy)) (dx < 0 ? leftward : rightward)[from] += link.lines / (distance * distance);
        }
    std::vector<bool> left(n, false);
    for (std::size_t i = 0; i < n; ++i) left[i] = !folded.callouts[i].empty() && leftward[i] < rightward[i];
    return left;
}

UnfoldedPlacement unfoldCallouts(const FoldedCallouts& folded, const LayoutGraph& whole,
                                 const std::vector<Point>& centres, bool acrossIsX, const std::vector<bool>& columnLeft) {
    UnfoldedPlacement placed;
    placed.levelCentres.resize(whole.sizes.size());
    placed.boxes.resize(whole.sizes.size());
    std::vector<bool> beside(whole.sizes.size(), false);
    for (const auto& callouts : folded.callouts)
        for (int c : callouts) beside[c] = true;
    for (std::size_t i = 0; i < whole.sizes.size(); ++i) {
        const int node = folded.nodeOf[i];
        if (beside[i]) continue;
        // For levels that run left to right, the callouts past the shape's far
        // side in turn below and above it, so that the longest leader is half
        // as long as in one column; else a column centred beside the shape.
        const std::vector<int>& callouts = folded.callouts[node];
        const bool left = !acrossIsX && static_cast<std::size_t>(node) < columnLeft.size() && columnLeft[node];
        const Box all = Box::around(centres[node], folded.graph.sizes[node].width, folded.graph.sizes[node].height);
        const LayoutGraph::Size& own = whole.sizes[i];
        double above = 0, tall = -kGap;
        for (std::size_t k = 0; k < callouts.size(); ++k) {
            tall += kGap + whole.sizes[callouts[k]].height;
            if (k % 2 == 1) above += whole.sizes[callouts[k]].height + kGap;
        }
        Box shape = acrossIsX ? Box{all.left, all.top - above - own.height, all.left + own.width, all.top - above}
                              : Box::around({left ? all.right - own.width / 2 : all.left + own.width / 2, all.centre().y},
                                            own.width, own.height);
        placed.boxes[i] = shape;
        placed.levelCentres[i] = centres[node];
        double below = acrossIsX ? shape.bottom - kGap : shape.centre().y + tall / 2;  // the next callout's top
        double over = shape.top + kGap;                                                 // the next one's bottom above
        for (std::size_t k = 0; k < callouts.size(); ++k) {
            const int c = callouts[k];
            const LayoutGraph::Size& size = whole.sizes[c];
            const double from = left ? shape.left - kGap - size.width : shape.right + kGap;
            if (acrossIsX && k % 2 == 1) {
                placed.boxes[c] = Box{from, over, from + size.width, over + size.height};
                over += size.height + kGap;
            } else {
                placed.boxes[c] = Box{from, below - size.height, from + size.width, below};
                below -= size.height + kGap;
            }
            placed.levelCentres[c] = centres[node];
        }
    }
    return placed;
}

}  // namespace qm::draw
