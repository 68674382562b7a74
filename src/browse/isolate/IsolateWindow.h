#pragma once
// frm_IsolateView, "Records Isolation": one node of the schema tree with its
// branch (Tviewrec), the details and layout of the record shown, and the
// node's saved drawing. A node click in a tree window fills and shows it;
// clicks in the branch move the grids and the drawing to other records.

#include "browse/model/PreviewedDrawing.h"
#include "browse/widgets/GridTable.h"
#include "browse/widgets/LatestPreview.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "core/ShellWindows.h"
#include "draw/render/LaidOutDrawing.h"
#include "look/chrome/SkinnedWindow.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QMdiArea;
class QTreeView;

namespace qm {
class LogBook;
class SettingsStore;
class UiPort;
namespace db { class Connection; }
}  // namespace qm

namespace qm::draw {
class DrawingView;
}

namespace qm::browse {

class IsolateWindowDrawing;
class TreeViewNodes;
class PopupWindows;
class SchemaTreeView;
class TreeHover;

struct IsolateWindowServices {
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    PopupWindows& popups;
    // The drawing commands; until they are given, the buttons do nothing.
    IsolateWindowDrawing* drawing = nullptr;
    // Whether the user is leaving the program: the window, about to close,
    // reads no drawing back.
    std::function<bool()> leaving = [] { return false; };
};

class IsolateWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    IsolateWindow(look::LookContext& look, IsolateWindowServices services);
    ~IsolateWindow() override;

    // Opens the window in the area and sets it up.
    void Form_Load(QMdiArea& area);

    const std::string& IsolatedSchemaName() const { return isolatedSchema_; }
    void setIsolatedSchemaName(const std::string& schema) { isolatedSchema_ = schema; }

    // Fills the detail and layout grids for a record of the schema (empty
    // schema: of any schema) and names it in the status line when found.
    void getinfo(const std::string& name, const std::string& schema);

    // The isolated branch; its first root is the isolated node.
    SchemaTreeModel& branchModel() { return branch_; }
    SchemaTreeView& Tviewrec() const { return *tviewrec_; }
    // The hover over the branch; made with the window.
    TreeHover& hover() const { return *hover_; }
    // Replaces the branch and selects its root.
    void setBranch(SchemaTree tree);

    const std::string& drawingSource() const { return drawingSource_; }
    // Shows the drawing at path in the drawing control ("" for none).
    void setDrawingSource(const std::string& path);
    // The same, with the file at path already read and laid out (shared with
    // the other windows that show it).
    void setDrawingSource(const std::string& path, draw::LaidOutDrawing drawing);
    draw::DrawingView& DrawingControl2() const { return *drawingControl_; }

    QLabel& Label1() const { return *label1_; }
    QComboBox& LayoutTypes() const { return *layoutTypes_; }
    GridTable& FlxGrid() const { return *flxGrid_; }
    GridTable& FlxGrid2() const { return *flxGrid2_; }
    void setDrawing(IsolateWindowDrawing* drawing) { services_.drawing = drawing; }

    // Handlers. A branch node's click runs under the window guard.
    void Tviewrec_NodeClick(std::int32_t node);
    void LayoutTypes_Click();
    void BrisleButton2_Click();  // DRAW DIAGRAM
    void BrisleButton3_Click();  // PRINT
    void BrisleButton7_Click();  // EDIT VIEW; disabled while no drawing is shown
    look::PictureButton& editViewButton() const { return *editView_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Unload();
    void runDrawing(const char* handler, const std::function<void()>& command);
    void showDrawingSource(const std::string& path);
    void showDrawingPreview(const std::string& path, draw::LaidOutDrawing drawing);
    void drawingSourceShown(const std::string& path);

    IsolateWindowServices services_;
    SchemaTreeModel branch_;
    SchemaTreeView* tviewrec_ = nullptr;
    TreeHover* hover_ = nullptr;
    std::unique_ptr<TreeViewNodes> branchNodes_;
    GridTable* flxGrid_ = nullptr;
    GridTable* flxGrid2_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* layoutTypes_ = nullptr;
    QFrame* frame2_ = nullptr;
    draw::DrawingView* drawingControl_ = nullptr;
    look::PictureButton* editView_ = nullptr;
    std::string isolatedSchema_;
    // The branch node whose record the grids show.
    std::int32_t shownNode_ = SchemaTree::kNone;
    std::string drawingSource_;
    PreviewedDrawing previewed_;
    // The run's previews: only the newest waits to be shown.
    LatestPreview preview_;
    bool loading_ = false;
    bool unloaded_ = false;
};

}  // namespace qm::browse
