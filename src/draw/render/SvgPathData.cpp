/*
 * Turns SVG path data text into absolute path segments, and turns elliptical arcs, whole ellipses
 * and quadratics into cubic segments. A Reader pulls command letters, numbers and arc flags from
 * the text. parseSvgPathData keeps the current point, the subpath start, the last control point
 * and the previous command, and builds segments from them. It passes arcs to appendArc, which
 * finds the ellipse's centre and angles and lets Ellipse::append cut the sweep into cubics of a
 * quarter turn at most. appendEllipse uses the same Ellipse for one whole closed turn.
 */
#include "draw/render/SvgPathData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace qm::draw {

namespace {

using Kind = PathSegment::Kind;

// An ellipse with rotation phi in radians: at gives the point at parameter angle t, and slope
// gives that point's derivative with respect to t.
struct Ellipse {
    Point centre;
    double rx, ry, phi;

    // This is (rx cos t, ry sin t) rotated by phi about the centre; with t = 0 and phi = 0 it is
    // centre + (rx, 0).
    Point at(double t) const {
        return {centre.x + rx * std::cos(t) * std::cos(phi) - ry * std::sin(t) * std::sin(phi),
                centre.y + rx * std::cos(t) * std::sin(phi) + ry * std::sin(t) * std::cos(phi)};
    }
    Point slope(double t) const {
        return {-rx * std::sin(t) * std::cos(phi) - ry * std::cos(t) * std::sin(phi),
                -rx * std::sin(t) * std::sin(phi) + ry * std::cos(t) * std::cos(phi)};
    }
    // Cubic segments from angle t to t + sweep, a quarter turn at most each.
    void append(std::vector<PathSegment>& path, double t, double sweep) const {
        // The 1e-9 keeps an exact quarter or half turn from gaining a piece through rounding, and
        // the floor of one still gives a segment for a zero sweep. A sweep of pi gives 2 pieces
        // and a full turn gives 4.
        int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
        double step = sweep / pieces;
        // Handle length as a share of the derivative for a cubic spanning angle step; a quarter
        // turn gives 4/3 × tan(pi/8) ≈ 0.5523. A negative step makes k negative, so the handles
        // still point along the direction of travel.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i) {
            double t1 = t + step * i, t2 = t1 + step;
            Point p1 = at(t1), p2 = at(t2), d1 = slope(t1), d2 = slope(t2);
            path.push_back({Kind::Cubic, {p1.x + k * d1.x, p1.y + k * d1.y}, {p2.x - k * d2.x, p2.y - k * d2.y}, p2});
        }
    }
};

// The signed angle from u to v, in (-pi, pi], from their cross and dot products; from (1,0) to
// (0,1) it is pi/2.
double angleBetween(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// Reads numbers and flags of path data one at a time.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Commas count as whitespace, so "1,2" and "1 2" read the same.
    void skipSeparators() {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
            ++pos_;
    }
    bool atEnd() {
        skipSeparators();
        return pos_ >= text_.size();
    }
    // The letters 'e' and 'E' are never taken as commands, since in numbers they mark an exponent.
    bool atCommand() {
        skipSeparators();
        return pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != 'e' && text_[pos_] != 'E';
    }
    // Only valid after atCommand returned true; it steps past the letter.
    char command() { return text_[pos_++]; }
    std::optional<double> number() {
        skipSeparators();
        double v = 0;
        const char* begin = text_.data() + pos_;
        // from_chars takes no leading '+'.
        if (pos_ < text_.size() && text_[pos_] == '+') ++begin;
        auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), v);
        if (error != std::errc()) return std::nullopt;
        // The position moves to where from_chars stopped, so "1-2" reads as 1 and then -2. On a
        // failure the position stays put.
        pos_ = static_cast<std::size_t>(end - text_.data());
        return v;
    }
    // Arc flags are single digits and may touch what follows ("0110 5").
    std::optional<bool> flag() {
        skipSeparators();
        // Exactly one character is read, so in "0110 5" the flags are 0 and 1, and the point that
        // follows is (10, 5).
        if (pos_ >= text_.size() || (text_[pos_] != '0' && text_[pos_] != '1')) return std::nullopt;
        return text_[pos_++] == '1';
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

void appendArc(std::vector<PathSegment>& path, Point from, double rx, double ry, double rotationDegrees,
               bool largeArc, bool sweep, Point to) {
    // An arc whose ends are equal adds nothing. This also keeps den below from being zero.
    if (from.x == to.x && from.y == to.y) return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.push_back({Kind::Line, {}, {}, to});
        return;
    }
    // The endpoint-to-centre arc conversion of SVG path data.
    double phi = rotationDegrees * std::numbers::pi / 180;
    double c = std::cos(phi), s = std::sin(phi);
    double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    // (x1, y1) is half the chord from `to` to `from`, turned into the ellipse's unrotated frame.
    double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
    // When lambda > 1 the radii are too small to reach both ends, so both grow by sqrt(lambda) and
    // the centre falls on the chord's midpoint. For example, from (0,0) to (2,0) with radii 0.5
    // gives lambda = 4 and radii of 1.
    double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // The max with 0 absorbs a slightly negative num after the radii grow. The sign puts the
    // centre on the side that the two flags pick: negative when largeArc equals sweep.
    double coef = std::sqrt(std::max(0.0, num / den)) * (largeArc == sweep ? -1 : 1);
    double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    // The centre is worked out in the unrotated frame, rotated back and moved to the chord's
    // midpoint.
    Ellipse e{{c * cx1 - s * cy1 + (from.x + to.x) / 2, s * cx1 + c * cy1 + (from.y + to.y) / 2}, rx, ry, phi};
    double start = angleBetween(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    // In that frame the end point is (-x1, -y1), so this is the angle the arc turns from start to
    // end.
    double turn = angleBetween((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The turn is forced to match the sweep flag: sweep 0 runs with decreasing angle and sweep 1
    // with increasing angle. A turn of pi/2 with sweep 0 becomes -3pi/2.
    if (!sweep && turn > 0) turn -= 2 * std::numbers::pi;
    if (sweep && turn < 0) turn += 2 * std::numbers::pi;
    e.append(path, start, turn);
    path.back().to = to;  // exactly, whatever the rounding
}

// A quadratic is the cubic with controls two thirds of the way to its control point.
PathSegment quadraticAsCubic(Point from, Point q, Point to) {
    // For example, from (0,0) with q at (3,3) to (6,0) this gives controls (2,2) and (4,2).
    return {Kind::Cubic,
            {from.x + 2.0 / 3 * (q.x - from.x), from.y + 2.0 / 3 * (q.y - from.y)},
            {to.x + 2.0 / 3 * (q.x - to.x), to.y + 2.0 / 3 * (q.y - to.y)},
            to};
}

// The radii are taken as absolute values. The outline starts at parameter 0, is drawn as four
// quarter-turn cubics and closes back on its start.
void appendEllipse(std::vector<PathSegment>& path, Point centre, double rx, double ry, double rotationDegrees) {
    Ellipse e{centre, std::abs(rx), std::abs(ry), rotationDegrees * std::numbers::pi / 180};
    path.push_back({Kind::Move, {}, {}, e.at(0)});
    e.append(path, 0, 2 * std::numbers::pi);
    path.push_back({Kind::Close, {}, {}, e.at(0)});
}

std::vector<PathSegment> parseSvgPathData(std::string_view data) {
    std::vector<PathSegment> path;
    Reader in(data);
    // start is where Z returns to; lastControl is the control that S and T reflect.
    Point current, start, lastControl;
    // command is the letter whose number groups are being read, and 0 means none. previous is the
    // command of the last segment added.
    char command = 0;
    char previous = 0;
    while (!in.atEnd()) {
        // Numbers with no command letter in force, for example after Z, end the parse.
        if (in.atCommand()) command = in.command();
        else if (command == 0) break;
        bool relative = std::islower(static_cast<unsigned char>(command));
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        if (path.empty() && upper != 'M') break;  // path data starts with a move
        // Every point of one segment is relative to the current point as it was before that
        // segment, which is the rule SVG uses for relative coordinates.
        Point base = relative ? current : Point{};
        auto point = [&]() -> std::optional<Point> {
            auto x = in.number();
            auto y = x ? in.number() : std::nullopt;
            if (!y) return std::nullopt;
            return Point{base.x + *x, base.y + *y};
        };
        // The control point mirrored from the last curve, for S and T.
        auto mirrored = [&](char curve) {
            // The control is reflected only after C or S (for S) or after Q or T (for T);
            // otherwise the current point is used. A current point of (4,2) with lastControl (3,1)
            // gives (5,3).
            bool follows = std::toupper(static_cast<unsigned char>(previous)) == curve ||
                           std::toupper(static_cast<unsigned char>(previous)) == (curve == 'C' ? 'S' : 'T');
            return follows ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        };
        switch (upper) {
        case 'Z':
            path.push_back({Kind::Close, {}, {}, start});
            current = start;
            previous = command;
            // Z also sets previous itself, because the continue skips the update at the end of the
            // loop.
            command = 0;  // nothing may follow Z but a new command
            continue;
        case 'M': {
            auto p = point();
            if (!p) return path;
            path.push_back({Kind::Move, {}, {}, *p});
            current = start = *p;
            // Pairs after a move are lines, relative when the move was 'm'. previous is set here
            // because command has just changed.
            command = relative ? 'l' : 'L';  // further pairs are lines
            previous = 'M';
            continue;
        }
        case 'L': {
            auto p = point();
            if (!p) return path;
            path.push_back({Kind::Line, {}, {}, *p});
            current = *p;
            break;
        }
        case 'H':
        case 'V': {
            auto v = in.number();
            if (!v) return path;
            Point p = current;
            (upper == 'H' ? p.x : p.y) = (upper == 'H' ? base.x : base.y) + *v;
            path.push_back({Kind::Line, {}, {}, p});
            current = p;
            break;
        }
        case 'C':
        case 'S': {
            std::optional<Point> c1 = upper == 'S' ? std::optional<Point>(mirrored('C')) : point();
            auto c2 = c1 ? point() : std::nullopt;
            // Each value is read only if the one before it parsed. A gap ends the parse, and the
            // segments already read are kept.
            auto p = c2 ? point() : std::nullopt;
            if (!p) return path;
            path.push_back({Kind::Cubic, *c1, *c2, *p});
            lastControl = *c2;
            current = *p;
            break;
        }
        case 'Q':
        case 'T': {
            std::optional<Point> q = upper == 'T' ? std::optional<Point>(mirrored('Q')) : point();
            auto p = q ? point() : std::nullopt;
            if (!p) return path;
            path.push_back(quadraticAsCubic(current, *q, *p));
            // For T the point reflected is the quadratic's control q, not a control of the cubic
            // it became.
            lastControl = *q;
            current = *p;
            break;
        }
        case 'A': {
            auto rx = in.number();
            auto ry = rx ? in.number() : std::nullopt;
            auto rotation = ry ? in.number() : std::nullopt;
            auto large = rotation ? in.flag() : std::nullopt;
            auto sweep = large ? in.flag() : std::nullopt;
            auto p = sweep ? point() : std::nullopt;
            if (!p) return path;
            // current becomes p, which matches the end appendArc set exactly; when the ends were
            // equal and nothing was added, current is unchanged.
            appendArc(path, current, *rx, *ry, *rotation, *large, *sweep, *p);
            current = *p;
            break;
        }
        // Any other letter ends the parse.
        default: return path;
        }
        // Recorded after each segment so that a following S or T knows which curve came before it.
        previous = command;
    }
    return path;
}

}  // namespace qm::draw
