#pragma once
// Text measurement for TEXTWIDTH and TEXTHEIGHT. The window side measures
// with the real fonts; batch runs and tests may use fixed metrics.

#include <string>
#include <string_view>

namespace qm::draw {

struct FontSpec {
    std::string family;  // "Arial", "Times New Roman", ...
    double sizePoints = 12;
    bool bold = false;

    bool operator==(const FontSpec&) const = default;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width of a run of text without line breaks, in points.
    virtual double advance(std::u32string_view text, const FontSpec& font) const = 0;
    // Distance from one baseline to the next, in points.
    virtual double lineSpacing(const FontSpec& font) const = 0;
    // Height above the baseline, in points, for placing lines of drawn text.
    virtual double ascent(const FontSpec& font) const { return lineSpacing(font) * 0.8; }
};

// Every character is 0.5 em wide (0.55 em in bold) and lines are 1.2 em apart.
class FixedTextMeasurer : public TextMeasurer {
public:
    double advance(std::u32string_view text, const FontSpec& font) const override {
        return static_cast<double>(text.size()) * font.sizePoints * (font.bold ? 0.55 : 0.5);
    }
    double lineSpacing(const FontSpec& font) const override { return font.sizePoints * 1.2; }
};

}  // namespace qm::draw
