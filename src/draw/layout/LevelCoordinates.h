#pragma once
// What the phases of the routing between levels share: level coordinates
// (p along a level, q from one level to the next) and the distances lines
// keep there.

#include "draw/model/PageGeometry.h"

namespace qm::draw::levelled {

constexpr double kTrack = 0.1;      // between neighbouring tracks, and between passages in a gap
constexpr double kClear = 0.08;     // kept between a line and a shape it passes
constexpr double kLabelGap = 0.03;  // between a label and its own line
constexpr double kOneLine = 0.075;  // lines side by side closer than this would read as one
constexpr double kRowGap = 0.05;    // between a label and anything above or below it

struct Span {
    double p0 = 0, p1 = 0, q0 = 0, q1 = 0;
};

struct Frame {
    bool acrossIsX;
    Span toLevel(const Box& b) const {
        return acrossIsX ? Span{-b.top, -b.bottom, b.left, b.right} : Span{b.left, b.right, -b.top, -b.bottom};
    }
    Point toPage(double p, double q) const { return acrossIsX ? Point{q, -p} : Point{p, -q}; }
    double along(double width, double height) const { return acrossIsX ? height : width; }
    double across(double width, double height) const { return acrossIsX ? width : height; }
};

}  // namespace qm::draw::levelled
