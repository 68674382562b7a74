#pragma once
// The hover over a schema tree or the isolated branch: the node under the
// pointer (its picture or text) shows its details in the record or schema
// pop-up near the pointer and, where the window has a drawing pane, its
// saved drawing. What happens is decideHover's; this carries it out. Work
// is done only when the pointer reaches another node than the last one
// handled. Moving onto a record node with the left button held after a
// press on a node selects the pressed node; the hover starts no drag.
// Each hover answers only the moves over its own tree.

#include "browse/model/HoverDecision.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

class QTreeView;
class QWidget;

namespace qm {
struct AppState;
class LogBook;
class SettingsStore;
namespace db { class Connection; }
}  // namespace qm

namespace qm::look {
class SkinnedWindow;
}

namespace qm::browse {

class PopupWindows;
class SchemaTreeModel;

struct TreeHoverServices {
    // Where CurrentSchemaName lives; the isolation window's hover leaves it.
    AppState* state;
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    const LogBook& log;
    // The window's module name for the error log.
    const char* module;
    PopupWindows& popups;
    // The window holding the tree: pop-ups are placed from its Left and Top.
    const look::SkinnedWindow& window;
    // The drawing control's source file, and showing a file ("" for none);
    // not used by a window without a drawing pane.
    std::function<std::string()> shownDrawing;
    std::function<void(const std::string&)> showDrawing;
    // The isolation window's IsolatedSchemaName: every node's schema there.
    std::function<std::string()> isolatedSchema;
};

class TreeHover : public QObject {
    Q_OBJECT
public:
    TreeHover(QTreeView& tree, const SchemaTreeModel& model, HoverVariant variant, TreeHoverServices services);

    // Buttons held and the pointer in pixels of the tree control.
    void Tview_MouseMove(Qt::MouseButtons buttons, QPoint at);
    // A press on the tree: remembers the node under it (none off the nodes).
    void Tview_MouseDown(QPoint at);
    // The tree's nodes were replaced: no node was hovered or pressed yet.
    void forget();

    const std::string& LastHoverText() const { return last_.text; }
    std::int32_t HoverX() const { return hoverX_; }
    std::int32_t HoverY() const { return hoverY_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex nodeAt(QPoint at) const;
    bool outsideTree() const;
    // Fills and places the pop-up from its look-up; hides it when the
    // look-up finds no row or fails (a failure is logged once, no box).
    template <typename Lookup>
    void showPopup(class PopupWindow& popup, const HoverStep& step, Lookup lookup);
    void preview(const std::string& schema, const std::string& stem, bool everyTime);

    QTreeView& tree_;
    QWidget* const viewport_;
    const SchemaTreeModel& model_;
    HoverVariant variant_;
    TreeHoverServices services_;
    LastHovered last_;
    std::int32_t hoverX_ = 0;
    std::int32_t hoverY_ = 0;
    QPersistentModelIndex pressedNode_;
};

}  // namespace qm::browse
