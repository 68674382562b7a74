#pragma once
// The arithmetic of the progress bar's face: where the bar ends for a value,
// how the border shrinks the face, how a segmented bar is cut into blocks
// and how a picture is tiled. Pure functions of pixel rectangles.

#include <cstdint>
#include <optional>
#include <vector>

namespace qm::look {

// A pixel rectangle; right and bottom are exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// Nearest whole number, halves to the even neighbour (168.5 gives 168).
int roundHalfEven(double value);

// Where Value lies between Min and Max, held to 0..1. A reversed range
// counts from Min downwards. nullopt when Max equals Min.
std::optional<double> progressFraction(std::int32_t min, std::int32_t max, std::int32_t value);

// The fraction as a percentage; 0 when there is none.
double progressPercent(std::int32_t min, std::int32_t max, std::int32_t value);

// Wider than high is horizontal; a square control is vertical.
inline bool isHorizontal(int width, int height) { return width > height; }

// The face inside the border: 2 pixels in from a thick border, else 1;
// the whole client area without a border.
PixelRect contentRect(const PixelRect& client, int borderStyle, int appearance);

// The bar covering the fraction of the content: from the left edge when
// horizontal, from the bottom edge (growing upward) when vertical.
PixelRect barRect(const PixelRect& content, double fraction, bool horizontal);

// Blocks of a segmented bar: 8 pixels of bar, 2 of gap.
inline constexpr int kSegmentChunk = 8;
inline constexpr int kSegmentSpace = 2;

// The bar cut back to a whole number of steps, measured from its start edge.
PixelRect cutToSegments(const PixelRect& bar, bool horizontal, int step = kSegmentChunk + kSegmentSpace);

// The gaps between the blocks of a segmented bar, spanning the content
// across the bar; each lies 8, 18, 28... pixels from the bar's start edge.
std::vector<PixelRect> segmentGaps(const PixelRect& bar, const PixelRect& content, bool horizontal);

// One copy of a tiled picture: source corner, target rectangle.
struct TilePiece {
    int sourceX = 0, sourceY = 0;
    PixelRect target;
    bool operator==(const TilePiece&) const = default;
};

// Covers the area with copies of a source picture so that the pattern stays
// anchored to the target's origin (shifted by the offsets).
std::vector<TilePiece> tilePieces(const PixelRect& area, int sourceWidth, int sourceHeight, int offsetX = 0,
                                  int offsetY = 0);

// The parts of a classic face that depend on the control's state.
struct ProgressFace {
    PixelRect client;
    PixelRect content;
    bool horizontal = true;
    std::optional<double> fraction;  // nullopt: the drawing stops after the first text
    PixelRect bar;                   // empty when there is no fraction
    std::vector<PixelRect> gaps;
};

struct ProgressFaceInput {
    int width = 0, height = 0;
    std::int32_t min = 0, max = 100, value = 0;
    int borderStyle = 1, appearance = 1;
    bool segments = false;
};

ProgressFace layoutProgressFace(const ProgressFaceInput& input);

// The off-screen buffer's size for a drawing: kept while the drawing fits,
// made anew at exactly the drawing's size when it is wider or higher.
struct BufferSize {
    int width = 0, height = 0;
    bool operator==(const BufferSize&) const = default;
};
BufferSize bufferSizeFor(const BufferSize& current, int width, int height);

}  // namespace qm::look
