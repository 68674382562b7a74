#pragma once
// Cell formulas: a small parser and evaluator for the formula texts the
// drawing runs write (numbers with units, arithmetic, cell references,
// GUARD, TEXTWIDTH, TEXTHEIGHT, RGB, TRUE/FALSE and quoted strings).
// Lengths are held in inches.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

struct FormulaValue {
    enum class Kind { Number, Text, Boolean, Colour, Error };
    Kind kind = Kind::Number;
    double number = 0;     // inches for lengths; 0/1 for booleans
    std::string text;      // Text value, or the error's description
    std::uint32_t rgb = 0; // Colour value, 0xRRGGBB

    static FormulaValue ofNumber(double v) { return {Kind::Number, v, {}, 0}; }
    static FormulaValue ofText(std::string t) { return {Kind::Text, 0, std::move(t), 0}; }
    static FormulaValue ofBool(bool b) { return {Kind::Boolean, b ? 1.0 : 0.0, {}, 0}; }
    static FormulaValue ofColour(std::uint32_t c) { return {Kind::Colour, 0, {}, c}; }
    static FormulaValue error(std::string why) { return {Kind::Error, 0, std::move(why), 0}; }
    bool isError() const { return kind == Kind::Error; }
};

// What a formula may ask of the sheet it lives on.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // A cell of this sheet ("Width", "Char.Size") or of the page ("ThePage!PageHeight").
    virtual FormulaValue referencedValue(std::string_view name) = 0;
    // Width of the sheet's text on one line per paragraph, margins included (inches).
    virtual double textWidth() = 0;
    // Height of the sheet's text wrapped at the given shape width, margins included.
    virtual double textHeight(double width) = 0;
};

struct FormulaNode;
using FormulaPtr = std::shared_ptr<const FormulaNode>;

// Parses a formula text (a leading "=" is allowed); throws DrawError on a
// syntax error or an unknown function, as the diagram application refuses such
// a formula.
FormulaPtr parseFormula(std::string_view text);

FormulaValue evaluateFormula(const FormulaNode& node, FormulaContext& context);

// True when the formula's outermost call is GUARD: layout leaves such a cell alone.
bool isGuarded(const FormulaNode& node);

// Length unit words a number may carry, as inches per unit; 0 for an unknown word.
double inchesPerUnit(std::string_view unit);

}  // namespace qm::draw
