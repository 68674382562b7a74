#pragma once
// A shape's text with its character and paragraph formatting. Formatting is
// kept as one row per run, in text order, so row 0 is always the format of
// the first run: the row that the cell "Char.Size" addresses.

#include "draw/model/Cell.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

struct CharFormat {
    CellData font = CellData::ofNumber(0);      // font ID in the document's font table
    CellData color = CellData::ofNumber(0);     // colour index, or an RGB colour
    CellData style = CellData::ofNumber(0);     // 1 bold, 2 italic, 4 underline
    CellData size = CellData::ofNumber(12.0 / 72);  // inches

    CellData* column(std::string_view name);
    bool sameAs(const CharFormat& other) const;
};

struct ParaFormat {
    CellData horzAlign = CellData::ofNumber(1);  // 0 left, 1 centre, 2 right

    CellData* column(std::string_view name);
    bool sameAs(const ParaFormat& other) const { return horzAlign.sameAs(other.horzAlign); }
};

class ShapeText {
public:
    const std::u32string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }

    // Replaces the whole text; it takes the format of the first run.
    void setAll(std::u32string text);
    // Replaces [begin, end); the new characters take the format of the
    // character before them (or of the first character at the start).
    void replace(std::size_t begin, std::size_t end, std::u32string_view with);
    void formatCharacters(std::size_t begin, std::size_t end, const std::function<void(CharFormat&)>& change);
    // Paragraph formats apply to every paragraph the range touches.
    void formatParagraphs(std::size_t begin, std::size_t end, const std::function<void(ParaFormat&)>& change);

    std::vector<CharFormat>& charRows() { return charRows_; }
    const std::vector<CharFormat>& charRows() const { return charRows_; }
    std::vector<ParaFormat>& paraRows() { return paraRows_; }
    const std::vector<ParaFormat>& paraRows() const { return paraRows_; }
    // Row index of each character.
    const std::vector<int>& charRowOf() const { return charRowOf_; }
    const std::vector<int>& paraRowOf() const { return paraRowOf_; }

    // A paragraph ends after LF, or after a CR that no LF follows.
    bool endsParagraph(std::size_t index) const;

private:
    void normalize();

    std::u32string text_;
    std::vector<CharFormat> charRows_{CharFormat{}};
    std::vector<ParaFormat> paraRows_{ParaFormat{}};
    std::vector<int> charRowOf_;
    std::vector<int> paraRowOf_;
};

}  // namespace qm::draw
