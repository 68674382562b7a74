#pragma once
// The drawing commands of the schema tree window, which the drawing
// subsystem carries out: DRAW DIAGRAM (also run by a layout choice), PRINT of
// the drawing shown, and EDIT VIEW.

#include <string>

namespace qm::browse {

class TreeWindowDrawing {
public:
    virtual ~TreeWindowDrawing() = default;
    // Draws every schema, asking first; SinglePageMode is already set.
    virtual void DrawVisioDiagram() = 0;
    // Prints a copy of the drawing file shown, which exists.
    virtual void PrintShownDrawing(const std::string& path) = 0;
    // EDIT VIEW: shows the drawing file shown in the viewer window.
    virtual void EditView(const std::string& shown) = 0;
};

}  // namespace qm::browse
