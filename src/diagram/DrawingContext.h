#pragma once
// What the page routines of one drawing reach outside the page: the schema
// database, the settings, the user, the shared drawing state, the random
// colours, the status text and the yield of long loops.

#include "core/ReportFileCheck.h"
#include "diagram/DrawingState.h"
#include "draw/layout/LayoutAside.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qm {
class LogBook;
class SettingsStore;
class UiPort;
namespace db { class Connection; }
}  // namespace qm

namespace qm::draw {

class RandomSource;

struct DrawingContext {
    const db::Connection& db;
    const SettingsStore& settings;
    UiPort& ui;
    RandomSource& random;
    DrawingState& state;
    // The schema whose records the walk draws (CurrentSchemaName).
    std::string& currentSchemaName;
    // The schema the drawing belongs to: its sets and indexes go on the page.
    std::string drawingSchema;
    // False gives every record shape a colour of its own.
    bool singlePageMode = true;
    // The layout list's position at the moment the page is arranged.
    std::function<std::int16_t()> layoutStyle;
    // The status text of the drawing's progress bar.
    std::function<void(const std::string&)> status;
    YieldHook yield;
    // Where skipped steps are logged; none in the engine's own tests.
    const LogBook* log = nullptr;
    // Told of every connector that could not be glued (and was removed).
    std::function<void(const std::string&)> connectorFailed;
    // How far the page's layout is, told on this thread while the layout runs on its own.
    std::function<void(const LayoutProgress&)> layoutProgress = {};
    // True once the run is to stop (the user leaves the program); read from
    // the layout's thread too.
    std::function<bool()> stopRequested = {};

    void setStatus(const std::string& text) const {
        if (status) status(text);
    }
    void yieldNow() const {
        if (yield) yield();
    }
    bool stopping() const { return stopRequested && stopRequested(); }
};

}  // namespace qm::draw
