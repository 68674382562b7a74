#pragma once
// A range of a shape's text, as the drawing runs use it to write and format
// text in runs: positions count characters, Begin <= End always holds.

#include <string>
#include <string_view>

namespace qm::draw {

class Document;
class Shape;

// CharProps property numbers.
enum CharProperty : int { kCharFont = 0, kCharColor = 1, kCharStyle = 2, kCharSize = 7 };
// ParaProps property number for the horizontal alignment.
inline constexpr int kParaHorzAlign = 6;

class Characters {
public:
    explicit Characters(Shape& shape);

    int begin() const;
    int end() const;
    void setBegin(int position);
    void setEnd(int position);

    std::string text() const;
    // Replaces the range; the range then covers exactly the new text.
    void setText(std::string_view utf8);

    // Font (a font ID of the document), colour index, style bits or size in points.
    void setCharProps(int property, int value);
    void setParaProps(int property, int value);

    Document& document() const;
    Shape& shape() const { return *shape_; }

private:
    int length() const;

    Shape* shape_;
    int begin_;
    int end_;
};

}  // namespace qm::draw
