#include "drawcheck/DrawingCheck.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace qm::drawcheck {

namespace {

constexpr double kShareLength = 0.25;  // inches of common line that count as a shared stretch
constexpr double kSameLine = 0.02;     // segments this close and parallel lie on one line
constexpr double kLabelReach = 0.1;    // a label this close to its line belongs to it
constexpr double kTouch = 0.005;       // boxes that overlap by less only touch
constexpr double kCloseRun = 0.07;     // lines nearer than this side by side are too close to follow
constexpr double kNearlyParallel = 0.2;  // sine of the angle under which two lines run side by side

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    // Overlap of interiors, ignoring contact within the tolerance.
    bool overlaps(const Box& o) const {
        return left + kTouch < o.right && o.left + kTouch < right && bottom + kTouch < o.top && o.bottom + kTouch < top;
    }
    Box shrunk(double by) const { return {left + by, bottom + by, right - by, top - by}; }
};

struct Segment {
    Point a, b;
    int owner = 0;  // index of the connector
};

struct Connector {
    int id = 0;
    std::vector<Point> path;
    int from = 0, to = 0;  // shape IDs glued to; 0 when not glued
    bool beginArrow = false, endArrow = false;
    bool hasLabel = false;
    Box label;
};

// ---- reading the package ----

std::string readPart(zip_t* archive, const std::string& name) {
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive, name.c_str(), 0), zip_fclose);
    if (!file) return {};
    std::string content(stat.size, '\0');
    if (zip_fread(file.get(), content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return {};
    return content;
}

double cell(pugi::xml_node shape, const char* name, double fallback = 0) {
    for (pugi::xml_node c : shape.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == name) return c.attribute("V").as_double(fallback);
    return fallback;
}

bool hasCell(pugi::xml_node shape, const char* name) {
    for (pugi::xml_node c : shape.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == name) return true;
    return false;
}

// The shape's own origin on the page: its pin less its local pin.
Point originOf(pugi::xml_node shape) {
    return {cell(shape, "PinX") - cell(shape, "LocPinX"), cell(shape, "PinY") - cell(shape, "LocPinY")};
}

Box boxOf(pugi::xml_node shape) {
    Point o = originOf(shape);
    double w = cell(shape, "Width"), h = cell(shape, "Height");
    return {std::min(o.x, o.x + w), std::min(o.y, o.y + h), std::max(o.x, o.x + w), std::max(o.y, o.y + h)};
}

// The numbers of a spline row's formula, "NURBS(last knot, degree, x type,
// y type, then x, y, knot and weight of each inner control point)".
std::vector<double> splineNumbers(pugi::xml_node row) {
    std::string text;
    for (pugi::xml_node c : row.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == "E") text = c.attribute("V").as_string();
    std::vector<double> numbers;
    const auto open = text.find('(');
    if (text.rfind("NURBS", 0) != 0 || open == std::string::npos) return numbers;
    std::istringstream in(text.substr(open + 1));
    double value = 0;
    char separator = 0;
    while (in >> value) {
        numbers.push_back(value);
        if (!(in >> separator) || separator != ',') break;
    }
    return numbers;
}

// A spline row's line, `to` included: a quadratic curve of one span in the
// shape's own coordinates (as rounded corners are written) in the four steps
// the layout rounds a corner with; any other spline as a straight step.
void appendSpline(std::vector<Point>& path, Point origin, Point from, Point to, pugi::xml_node row) {
    const std::vector<double> n = splineNumbers(row);
    if (n.size() == 8 && n[1] == 2 && n[2] == 1 && n[3] == 1) {
        const Point control{origin.x + n[4], origin.y + n[5]};
        for (double t : {0.25, 0.5, 0.75}) {
            const double u = 1 - t;
            path.push_back({u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                            u * u * from.y + 2 * u * t * control.y + t * t * to.y});
        }
    }
    path.push_back(to);
}

// The points of the shape's geometry section `index` on the page: a
// connector's line is its first, a callout's leader its second.
std::vector<Point> pathOf(pugi::xml_node shape, int index = 0) {
    Point o = originOf(shape);
    std::vector<Point> path;
    for (pugi::xml_node section : shape.children("Section")) {
        if (std::string_view(section.attribute("N").as_string()) != "Geometry") continue;
        if (section.attribute("IX").as_int() != index) continue;
        for (pugi::xml_node row : section.children("Row")) {
            std::string_view kind = row.attribute("T").as_string();
            const Point to{o.x + cell(row, "X"), o.y + cell(row, "Y")};
            if (kind == "NURBSTo" && !path.empty()) appendSpline(path, o, path.back(), to, row);
            else if (kind == "MoveTo" || kind == "LineTo") path.push_back(to);
        }
        break;
    }
    return path;
}

bool hasText(pugi::xml_node shape) {
    pugi::xml_node text = shape.child("Text");
    if (!text) return false;
    for (pugi::xml_node n : text.children())
        if (n.type() == pugi::node_pcdata && std::string_view(n.value()).find_first_not_of(" \r\n\t") != std::string_view::npos)
            return true;
    return false;
}

Box labelBoxOf(pugi::xml_node shape) {
    Point o = originOf(shape);
    double w = cell(shape, "TxtWidth"), h = cell(shape, "TxtHeight");
    double x = o.x + cell(shape, "TxtPinX") - cell(shape, "TxtLocPinX");
    double y = o.y + cell(shape, "TxtPinY") - cell(shape, "TxtLocPinY");
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// ---- geometry ----

double length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Whether the segment passes through the box's interior (Liang-Barsky clipping).
bool crossesInterior(Point a, Point b, const Box& box) {
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    auto clip = [&](double p, double q) {
        if (std::abs(p) < 1e-12) return q > 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, a.x - box.left) || !clip(dx, box.right - a.x) || !clip(-dy, a.y - box.bottom) ||
        !clip(dy, box.top - a.y))
        return false;
    return (t1 - t0) * std::hypot(dx, dy) > 1e-6;
}

double pointSegmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return length(p, {a.x + t * dx, a.y + t * dy});
}

bool properCrossing(Point a, Point b, Point c, Point d) {
    auto orient = [](Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    return ((o1 > 1e-9 && o2 < -1e-9) || (o1 < -1e-9 && o2 > 1e-9)) &&
           ((o3 > 1e-9 && o4 < -1e-9) || (o3 < -1e-9 && o4 > 1e-9));
}

double boxSegmentDistance(const Box& box, Point a, Point b) {
    if (crossesInterior(a, b, box)) return 0;
    Point corners[4] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    double best = std::min(pointSegmentDistance(a, corners[0], corners[1]), pointSegmentDistance(b, corners[0], corners[1]));
    for (int i = 0; i < 4; ++i) {
        Point c = corners[i], d = corners[(i + 1) % 4];
        if (properCrossing(a, b, c, d)) return 0;
        best = std::min({best, pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d), pointSegmentDistance(c, a, b)});
    }
    return best;
}

// Length of line two segments share when they are parallel and on one line.
double sharedLength(const Segment& s, const Segment& t) {
    double l = length(s.a, s.b);
    if (l < 1e-9 || length(t.a, t.b) < 1e-9) return 0;
    double ux = (s.b.x - s.a.x) / l, uy = (s.b.y - s.a.y) / l;
    // Both ends of t within the line's reach.
    auto off = [&](Point p) { return std::abs((p.x - s.a.x) * uy - (p.y - s.a.y) * ux); };
    if (off(t.a) > kSameLine || off(t.b) > kSameLine) return 0;
    auto along = [&](Point p) { return (p.x - s.a.x) * ux + (p.y - s.a.y) * uy; };
    double lo = std::max(0.0, std::min(along(t.a), along(t.b)));
    double hi = std::min(l, std::max(along(t.a), along(t.b)));
    return std::max(0.0, hi - lo);
}

// Length along s over which t runs nearly parallel to it and closer than `within`.
double closeLength(const Segment& s, const Segment& t, double within) {
    const double l = length(s.a, s.b), m = length(t.a, t.b);
    if (l < 1e-9 || m < 1e-9) return 0;
    const double ux = (s.b.x - s.a.x) / l, uy = (s.b.y - s.a.y) / l;
    if (std::abs(ux * (t.b.y - t.a.y) - uy * (t.b.x - t.a.x)) / m > kNearlyParallel) return 0;
    auto along = [&](Point p) { return (p.x - s.a.x) * ux + (p.y - s.a.y) * uy; };
    auto off = [&](Point p) { return (p.x - s.a.x) * uy - (p.y - s.a.y) * ux; };
    const double a0 = along(t.a), a1 = along(t.b), o0 = off(t.a), o1 = off(t.b);
    if (std::abs(a1 - a0) < 1e-9) return 0;
    double lo = std::max(0.0, std::min(a0, a1)), hi = std::min(l, std::max(a0, a1));
    if (hi <= lo) return 0;
    // The offset changes linearly along s: keep the part where it lies within reach.
    const double slope = (o1 - o0) / (a1 - a0);
    if (std::abs(slope) < 1e-12) return std::abs(o0) < within ? hi - lo : 0;
    const double x1 = a0 + (within - o0) / slope, x2 = a0 + (-within - o0) / slope;
    lo = std::max(lo, std::min(x1, x2));
    hi = std::min(hi, std::max(x1, x2));
    return std::max(0.0, hi - lo);
}

// A uniform grid over the page for finding nearby boxes and segments.
class Grid {
public:
    explicit Grid(double cell) : cell_(cell) {}
    template <typename Visit>
    void forCells(const Box& b, Visit visit) const {
        for (long x = cellIndex(b.left); x <= cellIndex(b.right); ++x)
            for (long y = cellIndex(b.bottom); y <= cellIndex(b.top); ++y) visit(key(x, y));
    }
    // The cells of every point within `grow` of the segment, column by column:
    // a long slanted line's own cells, not the many of the box round it.
    template <typename Visit>
    void forCellsNear(Point a, Point b, double grow, Visit visit) const {
        if (a.x > b.x) std::swap(a, b);
        auto yAt = [&](double x) { return b.x - a.x < 1e-12 ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        for (long x = cellIndex(a.x - grow); x <= cellIndex(b.x + grow); ++x) {
            // The part of the segment a point of this column can lie within `grow` of.
            const double from = std::clamp(x * cell_ - grow, a.x, b.x), to = std::clamp((x + 1) * cell_ + grow, a.x, b.x);
            double bottom = std::min(yAt(from), yAt(to)), top = std::max(yAt(from), yAt(to));
            if (b.x - a.x < 1e-12) bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
            for (long y = cellIndex(bottom - grow); y <= cellIndex(top + grow); ++y) visit(key(x, y));
        }
    }
    void insert(const Box& b, int item) {
        forCells(b, [&](long long k) { cells_[k].push_back(item); });
    }
    void insert(const Segment& s, double grow, int item) {
        forCellsNear(s.a, s.b, grow, [&](long long k) { cells_[k].push_back(item); });
    }
    // Items whose cells meet the box, each once, in order.
    std::vector<int> near(const Box& b) const {
        return gathered([&](auto visit) { forCells(b, visit); });
    }
    // Items whose cells hold a point within `grow` of the segment, each once, in order.
    std::vector<int> near(const Segment& s, double grow) const {
        return gathered([&](auto visit) { forCellsNear(s.a, s.b, grow, visit); });
    }

private:
    // The row or column a coordinate falls in.
    long cellIndex(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    template <typename Cover>
    std::vector<int> gathered(Cover cover) const {
        std::vector<int> found;
        cover([&](long long k) {
            auto it = cells_.find(k);
            if (it != cells_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    static long long key(long x, long y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned long>(y); }
    double cell_;
    std::unordered_map<long long, std::vector<int>> cells_;
};

// Pairs of boxes of one list that overlap.
int overlappingPairs(const std::vector<Box>& boxes) {
    Grid grid(2.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) grid.insert(boxes[i], static_cast<int>(i));
    int pairs = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (int j : grid.near(boxes[i]))
            if (static_cast<std::size_t>(j) > i && boxes[i].overlaps(boxes[j])) ++pairs;
    return pairs;
}

// Pairs (a from the first list, b from the second) that overlap.
int overlappingPairs(const std::vector<Box>& first, const std::vector<Box>& second) {
    Grid grid(2.0);
    for (std::size_t i = 0; i < second.size(); ++i) grid.insert(second[i], static_cast<int>(i));
    int pairs = 0;
    for (const Box& a : first)
        for (int j : grid.near(a))
            if (a.overlaps(second[j])) ++pairs;
    return pairs;
}

}  // namespace

bool DrawingFigures::readable() const {
    return segmentsThroughCards == 0 && sharedStretches == 0 && labelLabelOverlaps == 0 && labelCardOverlaps == 0 &&
           labelsAway == 0 && calloutOverlaps == 0 && leadersThroughCards == 0 && cardOverlaps == 0 && unglued == 0 && arrowsWrong == 0;
}

DrawingFigures checkDrawing(const std::filesystem::path& vsdx) {
    int error = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(vsdx.c_str(), ZIP_RDONLY, &error), zip_close);
    if (!archive) throw std::runtime_error("not a drawing package: " + vsdx.string());
    pugi::xml_document pages, page, masters;
    pages.load_string(readPart(archive.get(), "visio/pages/pages.xml").c_str());
    if (!page.load_string(readPart(archive.get(), "visio/pages/page1.xml").c_str()) || !page.child("PageContents"))
        throw std::runtime_error("the drawing has no page: " + vsdx.string());
    masters.load_string(readPart(archive.get(), "visio/masters/masters.xml").c_str());

    std::map<int, std::string> masterNames;
    for (pugi::xml_node m : masters.child("Masters").children("Master"))
        masterNames[m.attribute("ID").as_int()] = m.attribute("NameU").as_string();

    DrawingFigures f;
    pugi::xml_node sheet = pages.child("Pages").child("Page").child("PageSheet");
    f.pageWidth = cell(sheet, "PageWidth");
    f.pageHeight = cell(sheet, "PageHeight");

    std::map<int, Box> cards;
    std::vector<Box> cardBoxes, calloutBoxes, labelBoxes;
    std::vector<Connector> connectors;
    std::map<int, std::vector<Point>> leaders;  // callout id: its leader
    std::map<int, Box> callouts;                // callout id: its box
    for (pugi::xml_node shape : page.child("PageContents").child("Shapes").children("Shape")) {
        const std::string master = masterNames[shape.attribute("Master").as_int()];
        // The background and the title block sit on the page's own layer.
        if (hasCell(shape, "LayerMember")) continue;
        if (master == "Dynamic connector") {
            Connector c;
            c.id = shape.attribute("ID").as_int();
            c.path = pathOf(shape);
            c.beginArrow = cell(shape, "BeginArrow") != 0;
            c.endArrow = cell(shape, "EndArrow") != 0;
            c.hasLabel = hasText(shape);
            if (c.hasLabel) c.label = labelBoxOf(shape);
            connectors.push_back(std::move(c));
        } else if (master == "Annotation") {
            calloutBoxes.push_back(boxOf(shape));
            callouts[shape.attribute("ID").as_int()] = boxOf(shape);
            leaders[shape.attribute("ID").as_int()] = pathOf(shape, 1);
        } else {
            cards[shape.attribute("ID").as_int()] = boxOf(shape);
            cardBoxes.push_back(boxOf(shape));
        }
    }
    std::unordered_map<int, std::size_t> connectorById;
    for (std::size_t i = 0; i < connectors.size(); ++i) connectorById[connectors[i].id] = i;
    std::map<int, int> leaderCard;  // callout id: the card its leader is glued to
    for (pugi::xml_node c : page.child("PageContents").child("Connects").children("Connect")) {
        int to = c.attribute("ToSheet").as_int();
        if (!cards.count(to)) continue;
        if (leaders.count(c.attribute("FromSheet").as_int())) leaderCard[c.attribute("FromSheet").as_int()] = to;
        auto it = connectorById.find(c.attribute("FromSheet").as_int());
        if (it == connectorById.end()) continue;
        (std::string_view(c.attribute("FromCell").as_string()) == "BeginX" ? connectors[it->second].from
                                                                            : connectors[it->second].to) = to;
    }

    f.cards = static_cast<int>(cardBoxes.size());
    f.connectors = static_cast<int>(connectors.size());
    f.callouts = static_cast<int>(calloutBoxes.size());
    f.cardOverlaps = overlappingPairs(cardBoxes);

    Grid cardGrid(2.0);
    std::vector<int> cardIds;
    for (const auto& [id, box] : cards) {
        cardGrid.insert(box, static_cast<int>(cardIds.size()));
        cardIds.push_back(id);
    }

    std::vector<Segment> segments;
    for (std::size_t i = 0; i < connectors.size(); ++i) {
        const Connector& c = connectors[i];
        if (c.from == 0 || c.to == 0) ++f.unglued;
        if (c.beginArrow || !c.endArrow) ++f.arrowsWrong;
        for (std::size_t k = 1; k < c.path.size(); ++k) {
            Segment s{c.path[k - 1], c.path[k], static_cast<int>(i)};
            if (length(s.a, s.b) < 1e-9) continue;
            segments.push_back(s);
            for (int j : cardGrid.near(s, 0)) {
                int id = cardIds[j];
                if (id == c.from || id == c.to) continue;
                if (crossesInterior(s.a, s.b, cards[id].shrunk(kTouch))) ++f.segmentsThroughCards;
            }
        }
        if (c.hasLabel) {
            ++f.labels;
            labelBoxes.push_back(c.label);
            double nearest = 1e300;
            for (std::size_t k = 1; k < c.path.size(); ++k)
                nearest = std::min(nearest, boxSegmentDistance(c.label, c.path[k - 1], c.path[k]));
            if (nearest > kLabelReach + 1e-6) ++f.labelsAway;
        }
    }

    for (const auto& [id, leader] : leaders) {
        for (std::size_t k = 1; k < leader.size(); ++k) {
            const Segment s{leader[k - 1], leader[k], -1};
            f.longestLeader = std::max(f.longestLeader, length(s.a, s.b));
            for (int j : cardGrid.near(s, 0)) {
                const int card = cardIds[j];
                auto own = leaderCard.find(id);
                if (own != leaderCard.end() && own->second == card) continue;
                if (crossesInterior(s.a, s.b, cards[card].shrunk(kTouch))) ++f.leadersThroughCards;
            }
        }
    }

    // Shared stretches and crossings between segments of different connectors.
    Grid segmentGrid(1.0);
    for (std::size_t i = 0; i < segments.size(); ++i) segmentGrid.insert(segments[i], kSameLine, static_cast<int>(i));
    std::map<std::pair<int, int>, double> shared;
    std::set<std::pair<std::size_t, std::size_t>> crossed;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (int j : segmentGrid.near(segments[i], kSameLine)) {
            if (static_cast<std::size_t>(j) <= i) continue;
            const Segment &s = segments[i], &t = segments[j];
            if (s.owner == t.owner) continue;
            double common = sharedLength(s, t);
            if (common > 0) shared[std::minmax(s.owner, t.owner)] += common;
            else if (properCrossing(s.a, s.b, t.a, t.b)) ++f.crossings;
        }
    }
    // Close runs, by pair of connectors: each pair of segments measured once, along the longer.
    std::map<std::pair<int, int>, double> close;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (int j : segmentGrid.near(segments[i], kCloseRun)) {
            if (static_cast<std::size_t>(j) <= i) continue;
            const Segment &s = segments[i], &t = segments[j];
            if (s.owner == t.owner) continue;
            const bool sLonger = length(s.a, s.b) >= length(t.a, t.b);
            const double run = sLonger ? closeLength(s, t, kCloseRun) : closeLength(t, s, kCloseRun);
            if (run > 0) close[std::minmax(s.owner, t.owner)] += run;
        }
    }
    for (const auto& [pair, run] : close)
        if (run >= kShareLength) ++f.closeRuns;

    // Labels with another connector's line through them.
    for (std::size_t i = 0; i < connectors.size(); ++i) {
        const Connector& c = connectors[i];
        if (!c.hasLabel) continue;
        const Box inner = c.label.shrunk(kTouch);
        for (int j : segmentGrid.near(c.label)) {
            const Segment& s = segments[j];
            if (s.owner == static_cast<int>(i) || !crossesInterior(s.a, s.b, inner)) continue;
            ++f.labelsCrossed;
            break;
        }
    }

    // Callouts struck by another callout's leader.
    std::vector<int> calloutIds;
    Grid calloutGrid(2.0);
    for (const auto& [id, box] : callouts) {
        calloutGrid.insert(box, static_cast<int>(calloutIds.size()));
        calloutIds.push_back(id);
    }
    std::set<int> struck;
    for (const auto& [id, leader] : leaders)
        for (std::size_t k = 1; k < leader.size(); ++k) {
            const Segment s{leader[k - 1], leader[k], -1};
            for (int j : calloutGrid.near(s, 0)) {
                const int other = calloutIds[j];
                if (other != id && crossesInterior(s.a, s.b, callouts[other].shrunk(kTouch))) struck.insert(other);
            }
        }
    f.calloutsStruck = static_cast<int>(struck.size());

    std::set<int> sharing;
    for (const auto& [pair, common] : shared) {
        if (common < kShareLength) continue;
        ++f.sharedStretches;
        sharing.insert(pair.first);
        sharing.insert(pair.second);
    }
    f.connectorsSharing = static_cast<int>(sharing.size());

    f.labelLabelOverlaps = overlappingPairs(labelBoxes);
    f.labelCardOverlaps = overlappingPairs(labelBoxes, cardBoxes);
    f.calloutOverlaps = overlappingPairs(calloutBoxes) + overlappingPairs(calloutBoxes, cardBoxes) +
                        overlappingPairs(calloutBoxes, labelBoxes);
    return f;
}

std::string describe(const DrawingFigures& f) {
    std::ostringstream out;
    out << "page " << f.pageWidth << " x " << f.pageHeight << " in\n"
        << "cards " << f.cards << "\nconnectors " << f.connectors << "\nlabels " << f.labels << "\ncallouts "
        << f.callouts << "\nsegments-through-cards " << f.segmentsThroughCards << "\nshared-stretches "
        << f.sharedStretches << "\nconnectors-sharing " << f.connectorsSharing << "\nlabel-label-overlaps "
        << f.labelLabelOverlaps << "\nlabel-card-overlaps " << f.labelCardOverlaps << "\nlabels-away "
        << f.labelsAway << "\ncallout-overlaps " << f.calloutOverlaps << "\nleaders-through-cards " << f.leadersThroughCards
        << "\nlongest-leader " << f.longestLeader << "\ncard-overlaps " << f.cardOverlaps
        << "\nunglued " << f.unglued << "\narrows-wrong " << f.arrowsWrong << "\ncrossings " << f.crossings
        << "\nlabels-crossed " << f.labelsCrossed << "\ncallouts-struck " << f.calloutsStruck << "\nclose-runs "
        << f.closeRuns << "\n";
    return out.str();
}

}  // namespace qm::drawcheck
