#pragma once
// A ShapeSheet: the named cells of a shape, page sheet, layer or master
// shape, addressed by name (without regard to letter case) or by section, row
// and cell numbers, and evaluated on demand so that formulas follow what they
// depend on.

#include "draw/model/Cell.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::draw {

struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class Sheet : public FormulaContext {
public:
    Sheet() = default;
    Sheet(const Sheet&) = default;
    Sheet& operator=(const Sheet&) = default;
    ~Sheet() override = default;

    // Cells / CellsU: fails for a cell the sheet does not have.
    Cell cell(std::string_view name);
    // CellsSRC: fails for a cell the sheet does not have.
    Cell cellSRC(int section, int row, int column);
    bool cellExists(std::string_view name) const;

    // Storage behind the Cell handles.
    CellData& data(std::string_view name);
    FormulaValue valueOf(std::string_view name);
    void writeFormula(std::string_view name, std::string_view text);
    void writeValue(std::string_view name, FormulaValue value);
    // Counts changes to the sheet's cells and text, so that measurements can be reused.
    void cellChanged(std::string_view) { ++generation_; }
    unsigned long long generation() const { return generation_; }

    // Plain cells in name order, for writers.
    using CellList = std::vector<std::pair<std::string, CellData>>;
    const CellList& plainCells() const { return cells_; }
    // Adds a cell, or replaces the data of the cell of that name.
    void define(std::string name, CellData data);
    void defineFormula(std::string name, std::string_view formula) { define(std::move(name), CellData::ofFormula(formula)); }
    void defineNumber(std::string name, double v) { define(std::move(name), CellData::ofNumber(v)); }

    // Glue hook: only shapes with begin and end points take glue.
    virtual void glueEnd(std::string_view, Sheet&, std::string_view) {
        refuseGlue();
    }

    FormulaValue referencedValue(std::string_view name) override;
    double textWidth() override { return 0; }
    double textHeight(double) override { return 0; }

protected:
    // Cells a subclass keeps outside the plain map (character rows, properties).
    virtual CellData* findSpecial(std::string_view) { return nullptr; }
    // Values a subclass computes instead of storing (glued end points).
    virtual std::optional<FormulaValue> computedValue(std::string_view) { return std::nullopt; }
    // The page sheet that "ThePage!" refers to; null when there is none.
    virtual Sheet* pageSheet() { return nullptr; }
    // Name of the cell at section, row and cell numbers; empty when unknown.
    virtual std::string nameAt(int section, int row, int column) const;

private:
    [[noreturn]] static void refuseGlue();
    CellData* find(std::string_view name);

    // Kept sorted by name: a shape is a copy of its master, and one block
    // copies much faster than a tree of nodes.
    CellList cells_;
    int evaluationDepth_ = 0;
    unsigned long long generation_ = 0;
};

}  // namespace qm::draw
