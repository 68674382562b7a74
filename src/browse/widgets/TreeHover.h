#pragma once
// The hover over a schema tree: the node under the pointer shows its details
// in the record or schema pop-up near the pointer and, in the schema tree
// window, its saved drawing. Work is done only when the pointer reaches a
// node whose text differs from the last one handled. Moving onto a record
// node with the left button held after a press on a node selects the
// pressed node (the tree wrapper carries out the drag).

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

class QTreeView;

namespace qm {
struct AppState;
class SettingsStore;
namespace db { class Connection; }
}  // namespace qm

namespace qm::look {
class SkinnedWindow;
}

namespace qm::browse {

class PopupWindows;
class SchemaTreeModel;

// What differs between the tree windows' hovers.
struct TreeHoverOptions {
    // A schema node brings up the schema pop-up and the drawing preview;
    // otherwise it only hides the record pop-up.
    bool schemaNodes = true;
    // A record node hides the schema pop-up first.
    bool recordHidesSchemaPopup = true;
    // The record pop-up's distance across from the pointer, in twips.
    int recordPopupOffsetX = 1000;
    // Show the node's saved drawing.
    bool preview = true;
};

struct TreeHoverServices {
    AppState& state;
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    PopupWindows& popups;
    // The window holding the tree: pop-ups are placed from its Left and Top.
    const look::SkinnedWindow& window;
    // The drawing control's source file, and showing a file ("" for none).
    std::function<std::string()> shownDrawing;
    std::function<void(const std::string&)> showDrawing;
};

class TreeHover : public QObject {
    Q_OBJECT
public:
    TreeHover(QTreeView& tree, const SchemaTreeModel& model, TreeHoverServices services,
              TreeHoverOptions options = {});

    // Buttons held and the pointer in pixels of the tree control.
    void Tview_MouseMove(Qt::MouseButtons buttons, QPoint at);
    // A press on the tree: remembers the node under it (none off the nodes).
    void Tview_MouseDown(QPoint at);

    const std::string& LastHoverText() const { return lastHoverText_; }
    std::int32_t HoverX() const { return hoverX_; }
    std::int32_t HoverY() const { return hoverY_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex nodeAt(QPoint at) const;
    bool outsideTree() const;
    void hoverSchema(const QModelIndex& node);
    void hoverRecord(const QModelIndex& node, Qt::MouseButtons buttons);
    void preview(const std::string& schema, const std::string& stem);

    QTreeView& tree_;
    // Compared with, never called: events still reach the filter while the
    // tree is being destroyed.
    QPointer<QWidget> viewport_;
    const SchemaTreeModel& model_;
    TreeHoverServices services_;
    TreeHoverOptions options_;
    std::string lastHoverText_;
    std::int32_t hoverX_ = 0;
    std::int32_t hoverY_ = 0;
    QPersistentModelIndex pressedNode_;
};

}  // namespace qm::browse
