// The steps a connector's line is written in: rounded corners as one curve
// each, steps of no length left out, and sharp bends as they are.

#include "draw/format/LineSteps.h"
#include "draw/layout/ConnectorRoute.h"

#include <gtest/gtest.h>

using namespace qm::draw;

namespace {

TEST(LineStepsTest, RoundedCornersBecomeCurvesThroughTheirPoints) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::vector<bool> curved;  // step by step
    };
    const std::vector<Point> bends{{0, 0}, {0, 2}, {3, 2}, {3, 2.1}, {5, 2.1}};
    const std::vector<Point> rounded = roundedPath(bends);
    std::vector<Point> moved = rounded;  // as the layout shifts a finished drawing
    for (Point& p : moved) p = {p.x + 123.456789, p.y - 98.7654321};
    std::vector<Point> repeated{rounded.front()};
    repeated.insert(repeated.end(), rounded.begin(), rounded.end());
    repeated.push_back(rounded.back());
    for (const Case& c : {
             // The short rise gets two half corners that meet, with no step between them.
             Case{"rounded", rounded, {false, true, false, true, true, false}},
             Case{"rounded and moved", moved, {false, true, false, true, true, false}},
             Case{"ends repeated", repeated, {false, true, false, true, true, false}},
             Case{"sharp bends", bends, {false, false, false, false}},
             Case{"no length", {{1, 1}, {1, 1}, {1, 1}}, {false}},
             Case{"one point", {{1, 1}}, {}},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<LineStep> steps = lineSteps(c.points);
        ASSERT_EQ(steps.size(), c.curved.size());
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].control.has_value(), c.curved[i]) << i;
        if (!steps.empty()) {
            EXPECT_DOUBLE_EQ(steps.back().to.x, c.points.back().x);
        }
    }
    // Each curve has the corner it rounds as its control point.
    const std::vector<LineStep> steps = lineSteps(rounded);
    EXPECT_NEAR(steps[1].control->x, 0, 1e-12);
    EXPECT_NEAR(steps[1].control->y, 2, 1e-12);
    EXPECT_NEAR(steps[4].control->x, 3, 1e-12);
    EXPECT_NEAR(steps[4].control->y, 2.1, 1e-12);
}

}  // namespace
