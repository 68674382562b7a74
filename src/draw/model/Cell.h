#pragma once
// One ShapeSheet cell: its formula and value (CellData), and the handle the
// drawing runs hold (Cell) to read and write it by name or by number.

#include "draw/model/Formula.h"

#include <string>
#include <string_view>

namespace qm::draw {

class Sheet;

struct CellData {
    std::string formula;   // as written, without a leading "="; empty when the cell holds a plain value
    FormulaPtr parsed;
    FormulaValue value;    // the value when there is no formula

    static CellData ofNumber(double v) { return {{}, nullptr, FormulaValue::ofNumber(v)}; }
    static CellData ofText(std::string t) { return {{}, nullptr, FormulaValue::ofText(std::move(t))}; }
    static CellData ofFormula(std::string_view text);
    bool sameAs(const CellData& other) const;
};

// Unit codes for Result and SetResult.
enum UnitCode : int {
    kUnitNumber = 32, kUnitPoints = 50, kUnitPageUnits = 63, kUnitDrawingUnits = 64,
    kUnitInches = 65, kUnitFeet = 66, kUnitCentimeters = 69, kUnitMillimeters = 70,
};

class Cell {
public:
    Cell(Sheet& sheet, std::string name) : sheet_(&sheet), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Sheet& sheet() const { return *sheet_; }

    // Formula and FormulaU are the same in this engine: formulas are never localised.
    std::string formula() const;
    void setFormula(std::string_view text);
    void setFormulaU(std::string_view text) { setFormula(text); }

    FormulaValue value() const;
    double resultIU() const;
    double result(int unitCode) const;
    void setResultIU(double value);
    void setResult(double value, int unitCode);
    bool guarded() const;

    // Glues this begin or end cell of a connector or callout to a whole shape.
    void glueTo(const Cell& target) const;

private:
    Sheet* sheet_;
    std::string name_;
};

}  // namespace qm::draw
