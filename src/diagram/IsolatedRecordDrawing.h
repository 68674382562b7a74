#pragma once
// ProcessSingle, the isolation window's DRAW DIAGRAM: one page holding the
// isolated record and every record below it, or, when the isolated root is
// the schema, every entry record of the schema with the records below them.
// Every record shape takes a colour of its own; the layout style is the
// window's own choice. The drawing is saved in the schema's folder of the
// drawing folder, named after the root, and shown in the window only.

#include "browse/model/IsolateWindowDrawing.h"
#include "core/ReportFileCheck.h"
#include "draw/model/Application.h"

#include <filesystem>
#include <functional>
#include <string>

namespace qm {
class LogBook;
class RunLock;
class SettingsStore;
class UiPort;
namespace db { class Connection; }
}  // namespace qm

namespace qm::draw {

class RandomSource;
class TextMeasurer;

struct IsolatedDrawingPorts {
    UiPort& ui;
    const SettingsStore& settings;
    const db::Connection& db;
    const LogBook& log;
    // One extraction or drawing run at a time.
    RunLock& lock;
    const TextMeasurer& measurer;
    RandomSource& random;
    // The program's "Temp" folder, under which the run keeps its previews.
    std::filesystem::path tempFolder;
    // Asks for a folder for the drawings; "" when the user cancels.
    std::function<std::string()> chooseFolder;
    std::function<void()> hideToolTip;
    // Shows a preview, and at the end the saved drawing, in the viewer window
    // while the user watches.
    std::function<void(const std::string&)> watch;
    YieldHook yield;
    DrawingLibrary library = DrawingLibrary::builtIn();
    // True while the viewer has not yet read the last preview it was given.
    std::function<bool()> watchUnread = {};
};

class IsolatedRecordDrawing {
public:
    explicit IsolatedRecordDrawing(IsolatedDrawingPorts ports) : p_(std::move(ports)) {}

    // The drawing's path when it was saved; empty otherwise.
    std::filesystem::path ProcessSingle(const browse::IsolatedDrawing& request);

private:
    void yield() const {
        if (p_.yield) p_.yield();
    }

    IsolatedDrawingPorts p_;
};

}  // namespace qm::draw
