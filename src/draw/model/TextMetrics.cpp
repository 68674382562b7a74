/*
 * Splits text into paragraphs with endsParagraph and measures it run by run through a
 * TextMeasurer. rowFonts is indexed by charRowOf, so it needs an entry for every character row.
 * The width is the widest paragraph with line breaks left out. The height wraps each paragraph
 * greedily at blanks and adds up, for each line, the tallest lineSpacing among its runs.
 */
#include "draw/model/TextMetrics.h"

#include <algorithm>

namespace qm::draw {

namespace {

bool isBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// Width of [begin, end), measured run by run, line breaks left out.
double spanWidth(const ShapeText& text, std::size_t begin, std::size_t end, const std::vector<FontSpec>& rowFonts,
                 const TextMeasurer& measurer) {
    double width = 0;
    std::size_t i = begin;
    // Neighbouring characters of the same row are measured in one call. A run made only of breaks
    // adds nothing.
    while (i < end) {
        int row = text.charRowOf()[i];
        std::size_t j = i;
        while (j < end && text.charRowOf()[j] == row) ++j;
        std::u32string run;
        for (std::size_t k = i; k < j; ++k)
            if (!isBreak(text.text()[k])) run += text.text()[k];
        if (!run.empty()) width += measurer.advance(run, rowFonts[row]);
        i = j;
    }
    return width;
}

double spanLineHeight(const ShapeText& text, std::size_t begin, std::size_t end, const std::vector<FontSpec>& rowFonts,
                      const TextMeasurer& measurer) {
    // Measured once for each run of characters in one format.
    double height = 0;
    // For example, with FixedTextMeasurer, a line holding 12pt and 18pt runs is max(14.4, 21.6) =
    // 21.6 tall. An empty span gives 0.
    for (std::size_t k = begin; k < end; ++k)
        if (k == begin || text.charRowOf()[k] != text.charRowOf()[k - 1])
            height = std::max(height, measurer.lineSpacing(rowFonts[text.charRowOf()[k]]));
    return height;
}

// Paragraph spans [begin, end), each including its line break characters.
std::vector<std::pair<std::size_t, std::size_t>> paragraphs(const ShapeText& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t start = 0;
    // For "ab\r\ncd", the CR at 2 is followed by LF, so only 3 ends a paragraph, giving [0,4) and
    // [4,6). Empty text gives no spans, so both measures return 0.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.endsParagraph(i)) {
            spans.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
    if (start < text.size()) spans.emplace_back(start, text.size());
    return spans;
}

}  // namespace

double widestParagraphPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer) {
    double widest = 0;
    for (auto [b, e] : paragraphs(text)) widest = std::max(widest, spanWidth(text, b, e, rowFonts, measurer));
    return widest;
}

double wrappedHeightPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer,
                           double availablePoints) {
    double total = 0;
    for (auto [b, e] : paragraphs(text)) {
        // Words keep their trailing blank; a word wider than the line stands alone.
        std::size_t lineStart = b;
        double lineWidth = 0;
        std::size_t i = b;
        // A word runs up to its blanks and breaks and keeps them. A new line starts only when the
        // current line is not empty. For example, at 10pt with 20 points available, "aa " is 15
        // wide and "bb" is 10, so the total is 25 > 20, giving two lines and 24 points in all.
        while (i < e) {
            std::size_t j = i;
            while (j < e && text.text()[j] != U' ' && !isBreak(text.text()[j])) ++j;
            while (j < e && (text.text()[j] == U' ' || isBreak(text.text()[j]))) ++j;
            double word = spanWidth(text, i, j, rowFonts, measurer);
            if (lineWidth > 0 && lineWidth + word > availablePoints) {
                total += spanLineHeight(text, lineStart, i, rowFonts, measurer);
                lineStart = i;
                lineWidth = 0;
            }
            lineWidth += word;
            i = j;
        }
        total += spanLineHeight(text, lineStart, e, rowFonts, measurer);
    }
    return total;
}

}  // namespace qm::draw
