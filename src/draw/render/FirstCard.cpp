/*
 * Finds the text box a view opens on. Each filled path's corner and size, rounded to hundredths of
 * an inch, go into a set. A text box with two or more paragraphs counts only when its own rounded
 * corner and size are in that set. Of those, the least x + y wins.
 */
#include "draw/render/FirstCard.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace qm::draw {

namespace {

// Boxes are matched to a hundredth of an inch.
std::pair<long, long> cornerKey(double x, double y) { return {std::lround(x * 100), std::lround(y * 100)}; }

std::optional<PageRect> boundsOf(const PathItem& path) {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const PathSegment& s : path.segments) {
        // Bounds come from end points only; cubic control points are ignored.
        if (s.kind == PathSegment::Kind::Close) continue;
        left = std::min(left, s.to.x);
        right = std::max(right, s.to.x);
        top = std::min(top, s.to.y);
        bottom = std::max(bottom, s.to.y);
    }
    // No point seen leaves left at max, above right.
    if (left > right) return std::nullopt;
    return PageRect{left, top, right - left, bottom - top};
}

}  // namespace

std::optional<PageRect> firstCard(const RenderedPage& page) {
    // Corners and sizes of the filled shapes, to find the text that fills one.
    std::set<std::pair<std::pair<long, long>, std::pair<long, long>>> filled;
    for (const DrawingItem& item : page.items)
        if (const auto* path = std::get_if<PathItem>(&item); path && path->fill.visible)
            if (const auto box = boundsOf(*path))
                filled.insert({cornerKey(box->x, box->y), cornerKey(box->width, box->height)});

    std::optional<PageRect> first;
    for (const DrawingItem& item : page.items) {
        const auto* text = std::get_if<TextBox>(&item);
        if (!text || text->paragraphs.size() < 2) continue;
        if (!filled.contains({cornerKey(text->x, text->y), cornerKey(text->width, text->height)})) continue;
        // Boxes at (1,5) and (4,1) sum to 6 and 5, so the second wins; ties keep the earlier item.
        if (!first || text->x + text->y < first->x + first->y) first = PageRect{text->x, text->y, text->width, text->height};
    }
    return first;
}

}  // namespace qm::draw
