/*
 * Lays out each text box's paragraphs as positioned lines of styled runs. piecesOf splits a
 * paragraph's runs into words, blank stretches, tabs and breaks, and sizes them with the
 * TextMeasurer (points divided by 72 give inches). breakLines places the pieces at x offsets and
 * wraps them into lines. layoutTextBox turns each line into merged runs with baselines, stacks the
 * lines downward and then shifts the whole block into place for vertical alignment.
 */
#include "draw/render/TextBoxLayout.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

// A word, a stretch of blanks, a tab or a line break, in one style.
struct Piece {
    enum class Kind { Word, Blank, Tab, Break };
    Kind kind;
    std::u32string text;
    // Points into the paragraph's run, so pieces, and the lines that point at them, are valid only
    // while the paragraph lives.
    const TextStyle* style;
    double width = 0;  // inches
};

struct Line {
    std::vector<std::pair<double, const Piece*>> placed;  // x from the paragraph's left edge
    // Blanks advance x but not width, so trailing blanks play no part in alignment.
    double width = 0;                                      // up to the end of the last word
    double tallest = 0;                                    // points
    const TextStyle* tallestStyle = nullptr;
};

// Only font, size and bold are passed to the measurer; italic, underline and colour do not affect
// widths.
FontSpec fontOf(const TextStyle& style) { return {style.font, style.sizePoints, style.bold}; }

std::vector<Piece> piecesOf(const TextParagraph& paragraph, const TextMeasurer& measurer) {
    std::vector<Piece> pieces;
    for (const TextRun& run : paragraph.runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            char32_t c = run.text[i];
            // A '\r' breaks the line just as '\n' does. Tabs and breaks have no text and zero
            // width.
            if (c == U'\n' || c == U'\r' || c == U'\t') {
                pieces.push_back({c == U'\t' ? Piece::Kind::Tab : Piece::Kind::Break, {}, &run.style});
                ++i;
                continue;
            }
            bool blank = c == U' ';
            std::size_t j = i;
            // Characters are grouped while they stay all blank or all non-blank, up to a control
            // character, so "ab  c" gives the word "ab", the blank stretch "  " and the word "c".
            while (j < run.text.size() && (run.text[j] == U' ') == blank && run.text[j] != U'\n' &&
                   run.text[j] != U'\r' && run.text[j] != U'\t')
                ++j;
            Piece p{blank ? Piece::Kind::Blank : Piece::Kind::Word, run.text.substr(i, j - i), &run.style};
            p.width = measurer.advance(p.text, fontOf(run.style)) / 72;
            pieces.push_back(std::move(p));
            i = j;
        }
    }
    return pieces;
}

std::vector<Line> breakLines(const TextParagraph& paragraph, const std::vector<Piece>& pieces, double available) {
    // There is always at least one line. Only the first line starts at the indent, since newLine
    // resets x to 0.
    std::vector<Line> lines(1);
    double x = paragraph.indent;
    auto note = [&](const Piece& p) {
        Line& line = lines.back();
        // The first noted piece always sets the style. Breaks are noted too, so an empty line gets
        // its height from the break's style.
        if (p.style->sizePoints > line.tallest || !line.tallestStyle) {
            line.tallest = p.style->sizePoints;
            line.tallestStyle = p.style;
        }
    };
    bool wrapped = false;  // the current line began where a word did not fit
    auto newLine = [&](bool byWrap) {
        lines.emplace_back();
        x = 0;
        wrapped = byWrap;
    };
    for (const Piece& p : pieces) {
        switch (p.kind) {
        case Piece::Kind::Break:
            note(p);
            newLine(false);
            break;
        case Piece::Kind::Tab: {
            double stop = paragraph.tabDistance > 0 ? paragraph.tabDistance : 0.5;
            // The tab goes to the next stop strictly past x: with a 0.5 stop, x = 0.7 goes to 1.0
            // and x = 1.0 goes to 1.5. Tabs are not noted and do not change the line's width.
            x = (std::floor(x / stop + 1e-9) + 1) * stop;
            break;
        }
        case Piece::Kind::Blank:
            // Blanks where a wrapped line starts are dropped.
            if (wrapped && lines.back().placed.empty()) break;
            lines.back().placed.emplace_back(x, &p);
            x += p.width;
            break;
        case Piece::Kind::Word:
            // A word wider than the line stands alone on it.
            if (x + p.width > available + 1e-9 && lines.back().width > 0) newLine(true);
            lines.back().placed.emplace_back(x, &p);
            note(p);
            x += p.width;
            lines.back().width = x;
            break;
        }
    }
    return lines;
}

}  // namespace

void layoutTextBox(TextBox& box, const TextMeasurer& measurer) {
    box.lines.clear();
    struct Laid {
        TextLine line;
        double top;  // of the line, from the top of the block
    };
    std::vector<Laid> laid;
    double y = 0;
    // Default style, used when an empty paragraph has no runs to take a style from.
    TextStyle fallback;
    for (const TextParagraph& paragraph : box.paragraphs) {
        double left = box.padLeft + paragraph.marginLeft;
        double available = std::max(box.width - box.padLeft - box.padRight - paragraph.marginLeft - paragraph.marginRight, 0.0);
        std::vector<Piece> pieces = piecesOf(paragraph, measurer);
        y += paragraph.marginTop;
        for (const Line& line : breakLines(paragraph, pieces, available)) {
            const TextStyle& style = line.tallestStyle ? *line.tallestStyle
                                     : paragraph.runs.empty() ? fallback
                                                              : paragraph.runs.back().style;
            FontSpec font = fontOf(style);
            double spacing = measurer.lineSpacing(font) / 72;
            // An absolute height, or a multiple of the font size: 1.2 × 12 pt / 72 = 0.2 in.
            double height = paragraph.lineHeightInches ? paragraph.lineHeight : paragraph.lineHeight * style.sizePoints / 72;
            // The font's line spacing is centred within the line height, then the ascent is added
            // to reach the baseline.
            double baseline = y + (height - spacing) / 2 + measurer.ascent(font) / 72;
            // A line wider than the space available gets a negative shift for centre or right
            // alignment.
            double shift = paragraph.align == TextAlign::Centre  ? (available - line.width) / 2
                           : paragraph.align == TextAlign::Right ? available - line.width
                                                                 : 0;
            TextLine out;
            out.baseline = baseline;
            double runEnd = 0;
            for (auto [x, piece] : line.placed) {
                double at = left + shift + x;
                // Pieces of one style that follow on without a gap make one run.
                if (!out.runs.empty() && out.runs.back().style == *piece->style && std::abs(runEnd - at) < 1e-9)
                    out.runs.back().text += piece->text;
                else
                    out.runs.push_back({at, baseline, piece->text, *piece->style});
                runEnd = at + piece->width;
            }
            laid.push_back({std::move(out), y});
            y += height;
        }
        y += paragraph.marginBottom;
    }
    double inner = box.height - box.padTop - box.padBottom;
    // For bottom alignment the block ends at padTop + inner. For middle alignment with inner 2 and
    // block height 1, the block starts at padTop + 0.5. A block taller than the box starts above
    // padTop.
    double top = box.verticalAlign == VerticalAlign::Top      ? box.padTop
                 : box.verticalAlign == VerticalAlign::Bottom ? box.padTop + inner - y
                                                              : box.padTop + (inner - y) / 2;
    for (Laid& l : laid) {
        l.line.baseline += top;
        // Runs carry their own copy of the baseline, so both are shifted.
        for (PlacedRun& r : l.line.runs) r.baseline += top;
        box.lines.push_back(std::move(l.line));
    }
}

void layoutText(RenderedDrawing& drawing, const TextMeasurer& measurer) {
    for (RenderedPage& page : drawing.pages)
        for (DrawingItem& item : page.items)
            if (auto* box = std::get_if<TextBox>(&item)) layoutTextBox(*box, measurer);
}

}  // namespace qm::draw
