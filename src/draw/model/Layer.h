#pragma once
// A page layer: a name, its cells (visible, print, lock, ...) and the shapes
// that belong to it.

#include "draw/model/Sheet.h"

#include <string>

namespace qm::draw {

class Page;
class Shape;

class Layer : public Sheet {
public:
    Layer(Page& page, int index, std::string name);

    const std::string& name() const { return name_; }
    int index() const { return index_; }

    // Layer.Add: puts the shape on this layer (the second argument of the
    // original call only concerns group members, which never occur here).
    void add(Shape& shape, int includeSubshapes = 0);
    // Layer.CellsC: 2 colour, 4 visible, 5 print, 6 active, 7 lock, 8 snap, 9 glue.
    Cell cellsC(int column);
    bool locked();

protected:
    std::string nameAt(int section, int row, int column) const override;

private:
    Page* page_;
    int index_;
    std::string name_;
};

}  // namespace qm::draw
