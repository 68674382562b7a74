/*
 * Pure pixel arithmetic for the progress bar's face. layoutProgressFace chains the steps: it takes
 * the client size, insets it by the border in contentRect, turns Min, Max and Value into a clamped
 * fraction, and sizes the bar from it. For a segmented bar it also trims the bar to whole blocks
 * and lists the gaps. tilePieces separately splits an area into copies of a source picture, and
 * bufferSizeFor decides when the off-screen buffer is remade; nothing here keeps state.
 */
#include "look/controls/ProgressGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm::look {

int roundHalfEven(double value) {
    const double lower = std::floor(value);
    const double rest = value - lower;
    double result = lower;
    // Worked cases: 168.5 floors to 168, which is even, so it stays 168; 169.5 floors to the odd
    // 169 and gives 170; 2.7 gives 3. For -0.5 the floor is -1, which is odd, so the result is 0.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
    return static_cast<int>(result);
}

std::optional<double> progressFraction(std::int32_t min, std::int32_t max, std::int32_t value) {
    // Differences in 64 bits: any pair of 32-bit values has a fraction.
    const auto span = static_cast<std::int64_t>(max) - min;
    // A zero span yields no fraction instead of a division by zero. A reversed range works: min
    // 100, max 0, value 25 gives span -100 and fraction -75 / -100 = 0.75.
    if (span == 0) return std::nullopt;
    const double fraction = static_cast<double>(static_cast<std::int64_t>(value) - min) / static_cast<double>(span);
    if (fraction > 1.0) return 1.0;
    if (fraction < 0.0) return 0.0;
    return fraction;
}

double progressPercent(std::int32_t min, std::int32_t max, std::int32_t value) {
    return progressFraction(min, max, value).value_or(0.0) * 100.0;
}

PixelRect contentRect(const PixelRect& client, int borderStyle, int appearance) {
    if (borderStyle <= 0) return client;
    // Any border style above 0 insets the face. With appearance 2 a 100x20 client gives content
    // from 2,2 to 98,18; any other appearance gives 1,1 to 99,19.
    const int inset = appearance == 2 ? 2 : 1;
    return {client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
}

PixelRect barRect(const PixelRect& content, double fraction, bool horizontal) {
    PixelRect bar = content;
    if (horizontal)
        bar.right = roundHalfEven(content.left + content.width() * fraction);
    else
        bar.top = roundHalfEven(content.top + content.height() * (1.0 - fraction));
    return bar;
}

PixelRect cutToSegments(const PixelRect& bar, bool horizontal, int step) {
    PixelRect cut = bar;
    if (step <= 0) return cut;
    if (horizontal) {
        const int length = std::max(0, bar.width());
        // With step 10, a bar 47 wide keeps 40 pixels and one 9 wide keeps 0, so a bar shorter
        // than one block shows nothing. A vertical bar keeps its bottom edge.
        cut.right = bar.left + length - length % step;
    } else {
        const int length = std::max(0, bar.height());
        cut.top = bar.bottom - (length - length % step);
    }
    return cut;
}

std::vector<PixelRect> segmentGaps(const PixelRect& bar, const PixelRect& content, bool horizontal) {
    std::vector<PixelRect> gaps;
    const int length = horizontal ? bar.width() : bar.height();
    // For a 40-pixel bar, gaps start at 8, 18, 28 and 38; the last gap ends at 40, which is
    // exactly the cut length.
    for (int d = kSegmentChunk; d <= length; d += kSegmentChunk + kSegmentSpace) {
        if (horizontal)
            gaps.push_back({bar.left + d, content.top, bar.left + d + kSegmentSpace, content.bottom});
        else
            gaps.push_back({content.left, bar.bottom - d - kSegmentSpace, content.right, bar.bottom - d});
    }
    return gaps;
}

namespace {

// The first piece starts inside the source where the anchored pattern
// crosses the area's edge; the pieces after it are whole.
template <typename Emit>
void tileRun(int start, int length, int sourceLength, int offset, Emit emit) {
    // This is the source column under the run's start, wrapped into 0..sourceLength-1 even for
    // negative starts or offsets. Start 5, offset 0 and source width 4 give 1, so the first piece
    // is 3 pixels long and later pieces start at 0.
    int source = (start + offset) % sourceLength;
    if (source < 0) source += sourceLength;
    const int end = start + length;
    for (int at = start; at < end;) {
        const int piece = std::min(sourceLength - source, end - at);
        emit(source, at, piece);
        at += piece;
        source = 0;
    }
}

}  // namespace

std::vector<TilePiece> tilePieces(const PixelRect& area, int sourceWidth, int sourceHeight, int offsetX,
                                  int offsetY) {
    std::vector<TilePiece> pieces;
    // An empty source or area gives no pieces, which also keeps tileRun from taking a remainder by
    // zero.
    if (sourceWidth <= 0 || sourceHeight <= 0 || area.width() <= 0 || area.height() <= 0) return pieces;
    // Rows are the outer loop and columns the inner one, so pieces come row by row, each row split
    // at the same columns.
    tileRun(area.top, area.height(), sourceHeight, offsetY, [&](int sy, int y, int h) {
        tileRun(area.left, area.width(), sourceWidth, offsetX, [&](int sx, int x, int w) {
            pieces.push_back({sx, sy, {x, y, x + w, y + h}});
        });
    });
    return pieces;
}

ProgressFace layoutProgressFace(const ProgressFaceInput& input) {
    ProgressFace face;
    // Negative sizes count by their magnitude; the client always starts at 0,0.
    face.client = {0, 0, std::abs(input.width), std::abs(input.height)};
    face.content = contentRect(face.client, input.borderStyle, input.appearance);
    face.horizontal = isHorizontal(face.client.width(), face.client.height());
    face.fraction = progressFraction(input.min, input.max, input.value);
    // With no fraction, bar and gaps stay as empty default rectangles.
    if (!face.fraction) return face;
    face.bar = barRect(face.content, *face.fraction, face.horizontal);
    if (input.segments) {
        face.bar = cutToSegments(face.bar, face.horizontal);
        face.gaps = segmentGaps(face.bar, face.content, face.horizontal);
    }
    return face;
}

BufferSize bufferSizeFor(const BufferSize& current, int width, int height) {
    if (current.width == 0 || current.height == 0 || width > current.width || height > current.height)
        return {width, height};
    return current;
}

}  // namespace qm::look
