/*
 * A page layer is a Sheet of seven number cells, named by column through nameAt, plus the index
 * that a shape records when added.
 */
#include "draw/model/Layer.h"

#include "draw/model/DrawError.h"
#include "draw/model/Page.h"

namespace qm::draw {

namespace {
// Columns 2 and 4 to 9 name cells; any other column has no name.
const char* columnName(int column) {
    switch (column) {
    case 2: return "Color";
    case 4: return "Visible";
    case 5: return "Print";
    case 6: return "Active";
    case 7: return "Lock";
    case 8: return "Snap";
    case 9: return "Glue";
    default: return nullptr;
    }
}
}  // namespace

Layer::Layer(Page& page, int index, std::string name) : page_(&page), index_(index), name_(std::move(name)) {
    defineNumber("Color", 255);
    defineNumber("Visible", 1);
    defineNumber("Print", 1);
    defineNumber("Active", 0);
    defineNumber("Lock", 0);
    defineNumber("Snap", 1);
    defineNumber("Glue", 1);
}

std::string Layer::nameAt(int, int, int column) const {
    const char* name = columnName(column);
    return name ? name : "";
}

void Layer::add(Shape& shape, int) {
    // Only a shape on the layer's own page may join it.
    if (shape.containingPage() != page_) throw DrawError("Inappropriate target object for this action.");
    shape.addToLayer(index_);
}

Cell Layer::cellsC(int column) { return cellSRC(0, 0, column); }

bool Layer::locked() {
    FormulaValue v = valueOf("Lock");
    // A Lock cell that evaluates to an error counts as unlocked.
    return !v.isError() && v.number != 0;
}

}  // namespace qm::draw
