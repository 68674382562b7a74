#pragma once
// The drawing commands of the record isolation window, which the drawing
// subsystem carries out: DRAW DIAGRAM of the isolated record (also run by a
// layout choice), PRINT of the drawing shown, and EDIT VIEW.

#include <functional>
#include <string>

namespace qm::browse {

class SchemaTreeNodes;

struct IsolatedDrawing {
    // The isolated branch's root: a record, or the schema itself.
    std::string record;
    std::string schema;
    // The root is the schema node: draw every entry record of the schema.
    bool wholeSchema = false;
    // The index chosen in LayoutTypes (0 to 7).
    int layoutStyle = 0;
    // The branch tree (Tviewrec): the drawn entry records' nodes are marked
    // and scrolled to. Empty when nothing is isolated.
    SchemaTreeNodes* branch = nullptr;
    // Progress texts for the window's status line (Label1), and showing or
    // hiding that line.
    std::function<void(const std::string&)> status;
    std::function<void(bool)> statusVisible;
    // Shows a drawing file (a preview or the saved drawing) in the window.
    std::function<void(const std::string&)> show;
    // Shows a preview instead, when set.
    std::function<void(const std::string&)> preview;
    // True while the window has not yet read the last preview it was given.
    std::function<bool()> previewUnread;
};

class IsolateWindowDrawing {
public:
    virtual ~IsolateWindowDrawing() = default;
    virtual void ProcessSingle(const IsolatedDrawing& request) = 0;
    // Prints a copy of the drawing file shown, which exists.
    virtual void PrintShownDrawing(const std::string& path) = 0;
    // EDIT VIEW: shows the drawing file shown in the viewer window.
    virtual void EditView(const std::string& shown) = 0;
};

}  // namespace qm::browse
