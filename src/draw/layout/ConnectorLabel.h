#pragma once
// Where a connector shows its text: a box on the page, written to the
// connector's text cells in its own coordinates.

#include "draw/model/PageGeometry.h"

namespace qm::draw {

class Shape;

// Sets TxtWidth, TxtHeight, TxtLocPin* and TxtPin* so that the connector's
// text fills `box` (page inches).
void writeLabelBox(Shape& connector, const Box& box);

}  // namespace qm::draw
