/*
 * Checks the pure geometry behind the progress bar: how a value becomes a percent of its range,
 * half-to-even rounding, the face left inside the border, where the bar ends, segment cutting with
 * its gaps, tiling a picture from a fixed grid, and when a drawing buffer is kept.
 * layoutProgressFace is the step that joins these pieces: it yields the fraction, the content
 * rectangle, the bar, the orientation and the gaps, and several tests check only its output.
 * Rectangles are written as left, top, right, bottom, and the right and bottom edges are
 * exclusive.
 */
#include "look/controls/ProgressGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qm::look;

// A value outside the range is clamped to 0 or 100. A reversed range counts downward, so 100..0 at
// 25 gives 75. A range whose ends are equal gives 0 and never divides by zero. The
// INT_MIN..INT_MAX case only passes if the span is worked out wider than 32 bits.
TEST(ProgressGeometryTest, PercentHoldsToTheRangeAndNeverFails) {
    struct Case {
        std::int32_t min, max, value;
        double percent;
    } cases[] = {
        {0, 100, 50, 50},          {0, 100, 150, 100},       {0, 100, -5, 0},
        {0, 0, 0, 0},              {7, 7, 99, 0},            {100, 0, 25, 75},
        {100, 0, 150, 0},          {0, 3, 1, 100.0 / 3},     {-10, 10, 0, 50},
        // Spans beyond 32 bits still give their place in the range.
        {INT_MIN, INT_MAX, 0, 100.0 * (-static_cast<double>(INT_MIN)) / (static_cast<double>(INT_MAX) - INT_MIN)},
        {-1, INT_MAX, INT_MAX, 100},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 100.0 / 3 matches without exact
    // equality.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(progressPercent(c.min, c.max, c.value), c.percent) << c.min << ".." << c.max << " @" << c.value;
    // An empty range has no fraction at all; the empty face.fraction in EqualMinAndMaxGiveNoBar
    // shows the same thing.
    EXPECT_FALSE(progressFraction(5, 5, 5));
}

TEST(ProgressGeometryTest, RoundsHalvesToEven) {
    const std::pair<double, int> cases[] = {{168.5, 168}, {169.5, 170}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
                                            {2.5001, 3},  {-0.5, 0},    {-1.5, -2}, {7.0, 7}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(roundHalfEven(value), expected) << value;
}

// Border style 0 insets nothing whatever the second argument is. Style 1 insets one pixel whether
// the second argument is 0 or 1. Style 2 with 2 insets two pixels.
TEST(ProgressGeometryTest, BorderShrinksTheFace) {
    const PixelRect client{0, 0, 337, 17};
    EXPECT_EQ(contentRect(client, 0, 2), client);
    EXPECT_EQ(contentRect(client, 1, 0), (PixelRect{1, 1, 336, 16}));
    EXPECT_EQ(contentRect(client, 1, 1), (PixelRect{1, 1, 336, 16}));
    EXPECT_EQ(contentRect(client, 2, 2), (PixelRect{2, 2, 335, 15}));
    // A border style without a drawing still takes its pixel.
    EXPECT_EQ(contentRect(client, 7, 9), (PixelRect{1, 1, 336, 16}));
}

// The moving edge is rounded as a whole coordinate. Horizontally it is 1 + 335 × fraction; for
// 100..0 at 25 that is 1 + 251.25, which gives 252. Vertically the top is 59 - 58 × 0.25 = 44.5,
// which rounds to the even 44.
TEST(ProgressGeometryTest, BarEndsWhereTheValueLies) {
    struct Case {
        int width, height;
        std::int32_t min, max, value;
        PixelRect bar;
    } cases[] = {
        // 1 + 335 x 0.5 = 168.5 goes to the even 168.
        {337, 17, 0, 100, 50, {1, 1, 168, 16}},
        {337, 17, 0, 100, 0, {1, 1, 1, 16}},
        {337, 17, 0, 100, 100, {1, 1, 336, 16}},
        {337, 17, 0, 100, 500, {1, 1, 336, 16}},
        {337, 17, 0, 100, -500, {1, 1, 1, 16}},
        {337, 17, 100, 0, 25, {1, 1, 252, 16}},
        // Square and tall controls are vertical and grow upward from the bottom.
        {20, 20, 0, 100, 50, {1, 10, 19, 19}},
        {20, 60, 0, 4, 1, {1, 44, 19, 59}},
    };
    // Every case has a proper range, so a fraction must exist. A control is horizontal only when
    // it is wider than it is tall, so a 20 × 20 square is vertical.
    for (const auto& c : cases) {
        const ProgressFace face = layoutProgressFace({c.width, c.height, c.min, c.max, c.value});
        ASSERT_TRUE(face.fraction);
        EXPECT_EQ(face.bar, c.bar) << c.width << "x" << c.height << " " << c.min << ".." << c.max << " @" << c.value;
        EXPECT_EQ(face.horizontal, c.width > c.height);
    }
}

// With no fraction there is still a content rectangle to paint the empty face into.
TEST(ProgressGeometryTest, EqualMinAndMaxGiveNoBar) {
    const ProgressFace face = layoutProgressFace({337, 17, 0, 0, 0});
    EXPECT_FALSE(face.fraction);
    EXPECT_EQ(face.content, (PixelRect{1, 1, 336, 16}));
}

// Blocks are 8 pixels wide with a step of 10. A bar is cut back to whole steps, and each kept
// block is followed by a 2-pixel gap, the last one ending at the cut edge (28-30).
TEST(ProgressGeometryTest, SegmentedBarShowsWholeBlocksFromItsStart) {
    // A 37-pixel bar is cut back to 30: blocks at 0-8, 10-18, 20-28.
    ProgressFaceInput input{100, 17, 0, 100, 37};
    input.borderStyle = 0;
    input.segments = true;
    const ProgressFace face = layoutProgressFace(input);
    EXPECT_EQ(face.bar, (PixelRect{0, 0, 30, 17}));
    const std::vector<PixelRect> gaps{{8, 0, 10, 17}, {18, 0, 20, 17}, {28, 0, 30, 17}};
    EXPECT_EQ(face.gaps, gaps);

    // Vertical: the same blocks measured up from the bottom.
    const ProgressFace tall = layoutProgressFace({20, 41, 0, 39, 37, 1, 1, true});
    EXPECT_EQ(tall.bar, (PixelRect{1, 10, 19, 40}));
    const std::vector<PixelRect> rows{{1, 30, 19, 32}, {1, 20, 19, 22}, {1, 10, 19, 12}};
    EXPECT_EQ(tall.gaps, rows);

    // Shorter than one step: nothing is left of the bar.
    EXPECT_EQ(cutToSegments({5, 0, 14, 10}, true), (PixelRect{5, 0, 5, 10}));
    EXPECT_TRUE(segmentGaps({5, 0, 5, 10}, {0, 0, 100, 10}, true).empty());
}

// The grid lines lie at multiples of the picture's size. The piece at x 3 therefore reads from
// source x 3, and the columns after it read from 0. Pieces come row by row, and the last column
// stops at 25.
TEST(ProgressGeometryTest, TilesStayAnchoredToTheOrigin) {
    // A 10 x 4 picture over (3, 2)-(25, 7): first column from source x 3, first row from y 2.
    const auto pieces = tilePieces({3, 2, 25, 7}, 10, 4);
    const std::vector<TilePiece> expected{
        {3, 2, {3, 2, 10, 4}}, {0, 2, {10, 2, 20, 4}}, {0, 2, {20, 2, 25, 4}},
        {3, 0, {3, 4, 10, 7}}, {0, 0, {10, 4, 20, 7}}, {0, 0, {20, 4, 25, 7}},
    };
    EXPECT_EQ(pieces, expected);
    // The two extra arguments shift the grid: x 0 + 12 wraps to source 2 of 10, and y 0 + 5 wraps
    // to source 1 of 4, which leaves a first row 3 pixels tall.
    EXPECT_EQ(tilePieces({0, 0, 4, 4}, 10, 4, 12, 5).front(), (TilePiece{2, 1, {0, 0, 4, 3}}));
    // An empty area, or a picture of zero width, gives no pieces rather than an endless loop.
    EXPECT_TRUE(tilePieces({0, 0, 0, 4}, 10, 4).empty());
    EXPECT_TRUE(tilePieces({0, 0, 4, 4}, 0, 4).empty());
}

// An empty buffer takes the drawing's size. A buffer is kept while the drawing fits both ways.
// Once either side is too large, the new size is exactly the drawing's, even where the other side
// shrinks (400 × 10, 100 × 18).
TEST(ProgressGeometryTest, BufferIsKeptWhileTheDrawingFits) {
    const BufferSize buffer{337, 17};
    EXPECT_EQ(bufferSizeFor({}, 337, 17), buffer);
    EXPECT_EQ(bufferSizeFor(buffer, 200, 10), buffer);
    EXPECT_EQ(bufferSizeFor(buffer, 400, 10), (BufferSize{400, 10}));
    EXPECT_EQ(bufferSizeFor(buffer, 100, 18), (BufferSize{100, 18}));
}
