#pragma once
// A press of any mouse button on a node of a schema tree (its picture or
// text) isolates that node: the isolation window shows its details, a copy
// of its branch and its saved drawing, and comes to the front. A press on a
// node's arrow or beside it only opens or closes it, as in any tree.

#include "core/ShellWindows.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QTreeView;

namespace qm {
struct AppState;
class LogBook;
class SettingsStore;
class UiPort;
}  // namespace qm

namespace qm::browse {

class IsolateWindow;
class PopupWindows;
class SchemaTreeModel;

struct TreeNodeIsolationServices {
    AppState& state;
    const SettingsStore& settings;
    const LogBook& log;
    UiPort& ui;
    // The tree window's module name for the error log.
    const char* module;
    std::function<std::unique_ptr<BusyScope>()> busy;
    PopupWindows& popups;
    // The one isolation window, made and loaded on first use (never null).
    std::function<IsolateWindow&()> isolationWindow;
    // Brings the isolation window to the front.
    std::function<void(IsolateWindow&)> show;
};

class TreeNodeIsolation : public QObject {
    Q_OBJECT
public:
    // Listens to presses on the view, which shows the model. Made after the
    // view's other event filters, it sees presses they keep to themselves.
    TreeNodeIsolation(QTreeView& view, SchemaTreeModel& model, TreeNodeIsolationServices services);

    // Runs under the window guard: a failure is logged and shown.
    void Tview_NodeClick(std::int32_t node);

private:
    void isolate(std::int32_t node);

    QTreeView& view_;
    SchemaTreeModel& model_;
    TreeNodeIsolationServices services_;
};

}  // namespace qm::browse
