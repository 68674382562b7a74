#pragma once
// The drawing runs of the schema tree window: one drawing per schema
// ("Draw All in Single Page", DRAW DIAGRAM) or one per entry record ("Draw in
// Separate Pages"), each saved under the schema's folder of the drawing folder
// and shown in the window.

#include "core/ReportFileCheck.h"
#include "diagram/DrawingContext.h"
#include "diagram/DrawingState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qm {
struct AppState;
class LogBook;
}  // namespace qm
namespace qm::browse { class SchemaTreeNodes; }

namespace qm::draw {

class DrawingProgress;
class Page;
class TextMeasurer;

struct DrawingRunPorts {
    UiPort& ui;
    const SettingsStore& settings;
    const db::Connection& db;
    const LogBook& log;
    // SinglePageMode chooses the run; CurrentSchemaName is written by it.
    AppState& state;
    browse::SchemaTreeNodes& nodes;
    DrawingProgress& progress;
    const TextMeasurer& measurer;
    RandomSource& random;
    // The default drawing folder ("visio files") and the previews' folder ("Temp").
    std::filesystem::path defaultDrawingFolder;
    std::filesystem::path tempFolder;
    // Shows a saved drawing in the tree window (and the viewer).
    std::function<void(const std::string&)> showDrawing;
    // The layout list's position when a page is arranged.
    std::function<std::int16_t()> layoutStyle;
    // Asks for a folder for the drawings; "" when the user cancels.
    std::function<std::string()> chooseFolder;
    std::function<void()> hideToolTip;
    YieldHook yield;
};

class DrawVisioDiagram {
public:
    explicit DrawVisioDiagram(DrawingRunPorts ports) : p_(std::move(ports)) {}

    // The run: every schema asked about in single-page mode, else one drawing
    // per entry record of every schema.
    void run();
    // Makes, saves and shows one schema's drawing.
    void DrawVisioDiagramSingle(const std::string& schema);
    void DrawVisioDiagramSeparate();

private:
    DrawingContext contextFor(const std::string& drawingSchema);
    bool askShowWhileDrawing();
    void DrawParentRecordShapes(const DrawingContext& ctx, Page& page, const std::string& recordName);
    void DrawVisioDiagramSeparateParent(bool visible);
    void DrawRecordDiagramFile(const std::string& recordName, bool visible);
    // Writes the drawing; the path on success, empty after a reported failure.
    std::filesystem::path save(class Document& doc, const std::filesystem::path& folder, const std::string& schema,
                               const std::string& stem, const char* procedure);
    void yield() const {
        if (p_.yield) p_.yield();
    }

    DrawingRunPorts p_;
    DrawingState state_;
};

}  // namespace qm::draw
