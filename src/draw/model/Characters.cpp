/*
 * Keeps a character range over one shape's text as a shape pointer plus stored Begin and End
 * positions in code points. Each read clamps the stored positions to the text's current length, so
 * a range whose text has since shrunk still reads as a valid range. Writes replace the range's
 * code points or format them through the shape's text, then report the changed cell group to the
 * shape.
 */
#include "draw/model/Characters.h"

#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/Shape.h"
#include "draw/model/TextCodec.h"

#include <algorithm>
#include <utility>

namespace qm::draw {

// end_ is set only after shape_ is bound, so a new range covers the whole text.
Characters::Characters(Shape& shape) : shape_(&shape), begin_(0), end_(0) { end_ = length(); }

int Characters::length() const { return static_cast<int>(std::as_const(*shape_).shapeText().size()); }

int Characters::begin() const { return std::min(begin_, length()); }
// With a 5-character text, stored 3 and 8 read as 3 and 5; if the text shrinks to 2, both read as
// 2.
int Characters::end() const { return std::clamp(end_, begin(), length()); }

void Characters::setBegin(int position) {
    if (position < 0) throw DrawError("Invalid parameter: Begin");
    begin_ = std::min(position, length());
    if (end_ < begin_) end_ = begin_;
}

void Characters::setEnd(int position) {
    if (position < 0) throw DrawError("Invalid parameter: End");
    end_ = std::min(position, length());
    if (begin_ > end_) begin_ = end_;
}

std::string Characters::text() const {
    return toUtf8(std::u32string_view(std::as_const(*shape_).shapeText().text()).substr(begin(), end() - begin()));
}

void Characters::setText(std::string_view utf8) {
    std::u32string with = toCodePoints(utf8);
    // Begin is read before the replace, because afterwards length(), and so begin(), see the new
    // text; replacing 1..3 of hello with four code points leaves the range 1..5.
    int b = begin();
    shape_->shapeText().replace(b, end(), with);
    begin_ = b;
    end_ = b + static_cast<int>(with.size());
    shape_->cellChanged("Text");
}

void Characters::setCharProps(int property, int value) {
    // The font ID is checked against the document first, so a shape with no document throws here
    // even for a valid property.
    if (property == kCharFont && !document().fontById(value)) throw DrawError("Invalid font ID.");
    if (property != kCharFont && property != kCharColor && property != kCharStyle && property != kCharSize)
        throw DrawError("Invalid parameter: CharProps " + std::to_string(property));
    shape_->shapeText().formatCharacters(begin(), end(), [&](CharFormat& f) {
        switch (property) {
        case kCharFont: f.font = CellData::ofNumber(value); break;
        case kCharColor: f.color = CellData::ofNumber(value); break;
        case kCharStyle: f.style = CellData::ofNumber(value); break;
        // The default case is kCharSize, given in points and stored in inches: 12 becomes 12/72,
        // about 0.167.
        default: f.size = CellData::ofNumber(value / 72.0); break;
        }
    });
    shape_->cellChanged("Char");
}

void Characters::setParaProps(int property, int value) {
    if (property != kParaHorzAlign) throw DrawError("Invalid parameter: ParaProps " + std::to_string(property));
    shape_->shapeText().formatParagraphs(begin(), end(),
                                         [&](ParaFormat& f) { f.horzAlign = CellData::ofNumber(value); });
}

Document& Characters::document() const {
    if (!shape_->document()) throw DrawError("The shape belongs to no document.");
    return *shape_->document();
}

}  // namespace qm::draw
