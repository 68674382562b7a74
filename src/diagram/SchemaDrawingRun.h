#pragma once
// The drawing runs of the schema tree window: one drawing per schema
// ("Draw All in Single Page", DRAW DIAGRAM) or one per entry record ("Draw in
// Separate Pages"), each saved under the schema's folder of the drawing folder
// and shown in the window. The drawings come from the schema tables alone;
// a loaded tree only has the drawn schema's nodes marked and scrolled to.

#include "core/ReportFileCheck.h"
#include "diagram/DrawingContext.h"
#include "diagram/DrawingPreview.h"
#include "diagram/DrawingState.h"
#include "diagram/RunTempFolder.h"
#include "draw/model/Application.h"
#include "draw/render/RenderedDrawing.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {
struct AppState;
class LogBook;
class RunLock;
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
    // One extraction or drawing run at a time.
    RunLock& lock;
    // The default drawing folder ("visio files") and the program's "Temp" folder.
    std::filesystem::path defaultDrawingFolder;
    std::filesystem::path tempFolder;
    // Shows a saved drawing in the tree window (and the viewer): its path and
    // the drawing as the file reads back, or no pages when the file is to be read.
    std::function<void(const std::string& path, RenderedDrawing drawing)> showDrawing;
    // The layout list's position when a page is arranged.
    std::function<std::int16_t()> layoutStyle;
    // Asks for a folder for the drawings; "" when the user cancels.
    std::function<std::string()> chooseFolder;
    std::function<void()> hideToolTip;
    YieldHook yield;
    // The templates and stencils the drawings are made from.
    DrawingLibrary library = DrawingLibrary::builtIn();
    // Shows a preview of the drawing being made; watching when the user
    // asked to view while drawing. Without it no previews are made.
    std::function<void(const std::string& path, bool watching)> showPreview = {};
    // True while a window has not yet read the last preview shown to it:
    // no newer one is made meanwhile.
    std::function<bool()> previewUnread = {};
};

// One drawing file of a run: where it was to go, and why it was not saved
// ("" when it was). A run stopped before the file was saved leaves no file
// and tells nobody.
struct DrawingFile {
    std::filesystem::path path;
    std::string failure;
    bool stopped = false;
};

inline constexpr const char* kLibraryMissingMessage = "The drawing templates or stencils could not be loaded.";

class DrawVisioDiagram {
public:
    explicit DrawVisioDiagram(DrawingRunPorts ports) : p_(std::move(ports)) {}

    // The run: every schema asked about in single-page mode, else one drawing
    // per entry record of every schema. Refused while another run holds the lock.
    void run();
    // Makes, saves and shows one schema's drawing, asking whether to watch.
    void DrawVisioDiagramSingle(const std::string& schema);
    void DrawVisioDiagramSeparate();

    // The same drawings without questions or closing messages: one schema
    // whole, at the given path; or one file per entry record of the schema in
    // the schema's folder under the given folder. A template or stencil that
    // cannot be loaded gives kLibraryMissingMessage as every file's failure.
    DrawingFile drawSchemaFile(const std::string& schema, const std::filesystem::path& path, bool visible);
    std::vector<DrawingFile> drawEntryRecordFiles(const std::string& schema, const std::filesystem::path& folder,
                                                  bool visible);

private:
    DrawingContext contextFor(const std::string& drawingSchema);
    DrawingPreview previewIn(const RunTempFolder& temp, bool watching);
    bool askShowWhileDrawing();
    bool libraryLoads();
    // Marks, selects or scrolls to the first node of the record in the schema's part of a loaded tree.
    void showEntryNode(const std::string& schema, const std::string& recordName, bool mark);
    void DrawParentRecordShapes(const DrawingContext& ctx, Page& page, const std::string& recordName);
    DrawingFile drawRecordFile(const std::string& schema, const std::string& recordName,
                               const std::filesystem::path& folder, bool visible, const RunTempFolder& temp);
    // Writes the drawing and shows it; the failure's description when it
    // could not be written.
    std::string save(Page& page, const std::filesystem::path& path);
    void reportConnectorFailure(const std::string& description);
    // The user leaves the program: the run ends at its next check, saving nothing more.
    bool stopping() const;
    void yield() const {
        if (p_.yield) p_.yield();
    }

    DrawingRunPorts p_;
    DrawingState state_;
    std::optional<RunTempFolder> temp_;
    bool connectorFailureReported_ = false;
};

}  // namespace qm::draw
