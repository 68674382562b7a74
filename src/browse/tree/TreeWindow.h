#pragma once
// frm_Treeview, "Records Treeview": the schema tree on the left, the drawing
// shown on the right, picture buttons above them and paging buttons below
// the tree. The main window shows it and then calls loadtreeform.

#include "browse/drawing/DrawingReadAside.h"
#include "browse/model/PreviewedDrawing.h"
#include "browse/widgets/ExtendedTreeView.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/TreeViewNodes.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "core/ReportFileCheck.h"
#include "core/ShellWindows.h"
#include "draw/render/LaidOutDrawing.h"
#include "shell/BarCounter.h"
#include "look/controls/vbalProgressBar.h"
#include "look/chrome/SkinnedWindow.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLineEdit;
class QMdiArea;

namespace qm {
struct AppState;
class LogBook;
class ProgramFolder;
class SettingsStore;
class UiPort;
namespace db { class Connection; }
}  // namespace qm

namespace qm::draw {
class DrawingView;
}

namespace qm::browse {

class PopupWindows;
class SchemaTreeView;
class ProgressWindowBars;
class TreeHover;
class TreeSearchBox;
class TreeWindowDrawing;

// What the window is handed.
struct TreeWindowServices {
    AppState& state;
    const ProgramFolder& folder;
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    PopupWindows& popups;
    // The progress window's bars; none when there is no progress window.
    ProgressWindowBars* progressWindow = nullptr;
    // The drawing commands; until they are given, the buttons do nothing.
    TreeWindowDrawing* drawing = nullptr;
    // MAXIMIZE: shows the enlarged tree window.
    std::function<void()> showEnlargedTree;
    // The yield of long loads; by default the event loop every 50 ms.
    YieldHook yield;
};

class TreeWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    TreeWindow(look::LookContext& look, TreeWindowServices services);
    ~TreeWindow() override;

    // Opens the window in the area and sets it up; does not fill the tree.
    void Form_Load(QMdiArea& area);

    // A full reload with its trace lines and the busy indicator.
    void loadtreeform();
    // Shows the bars, rebuilds the tree from the schema tables, hides them.
    void process_Refresh();
    // Counted progress on vbalProgressBar3; failures end them quietly.
    void ResetProgress(std::int32_t count);
    void StepProgress(std::int32_t step);

    // Command handlers.
    void cmdMove_Click(int index);
    void ExpandAll_Click();
    void CollapseAll_Click();
    void Max_Click();
    void BrisleButton4_Click();
    void BrisleButton6_Click();
    void LayoutTypes_Click();
    // EDIT VIEW: the drawing shown, in the viewer window; disabled while no
    // drawing is shown.
    void EditView_Click();
    look::PictureButton& editViewButton() const { return *editView_; }
    // SEARCH / NEXT over the tree with the text of Text1.
    void BrisleButton1_Click();

    SchemaTreeView& Tview() const { return *tview_; }
    cTreeView* moTree() const { return moTree_.get(); }
    ExtendedTreeView* moExtTree() const { return moExtTree_.get(); }
    SchemaTreeModel& treeModel() { return model_; }
    // The tree as the drawing runs walk it.
    SchemaTreeNodes& nodes() { return nodes_; }
    QComboBox& LayoutTypes() const { return *layoutTypes_; }
    look::vbalProgressBar& vbalProgressBar1() const { return *bar1_; }
    look::vbalProgressBar& vbalProgressBar3() const { return *bar3_; }
    // Shows a bar for a run, or hides it emptied at the run's end.
    static void showRunBar(look::vbalProgressBar& bar, bool visible);
    // Where the drawing control shows a drawing, and the file it shows
    // (Src; empty for none).
    draw::DrawingView& DrawingControl2() const { return *drawingControl_; }
    const std::string& drawingSource() const { return drawingSource_; }
    // Shows the drawing at path in the drawing control ("" for none).
    void setDrawingSource(const std::string& path);
    // The same, with the file at path already read and laid out (shared with
    // the other windows that show it).
    void setDrawingSource(const std::string& path, draw::LaidOutDrawing drawing);
    // Shows a drawing run's preview; when the run ends still on a preview,
    // the control shows again the drawing it showed before, as `read` gives it.
    void showDrawingPreview(const std::string& path, draw::LaidOutDrawing drawing);
    void endDrawingPreviews(const DrawingReader& read);
    void setDrawing(TreeWindowDrawing* drawing) { services_.drawing = drawing; }
    void setProgressWindow(ProgressWindowBars* bars) { services_.progressWindow = bars; }
    TreeSearchBox& searchBox() const { return *searchBox_; }
    // The hover over the tree; made by Form_Load.
    TreeHover* hover() const { return hover_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class LoadProgress;
    void buildControls();
    void InitializeTreeview();
    void makeHover();
    void loadnodesfromaccess();
    void Form_Unload();
    void runDrawing(const char* handler, const std::function<void()>& command);
    void showDrawingSource(const std::string& path);
    void drawingSourceShown(const std::string& path);
    void trace(const std::string& message) const;
    void yield() const {
        if (services_.yield) services_.yield();
    }

    TreeWindowServices services_;
    SchemaTreeModel model_;
    SchemaTreeView* tview_;
    TreeViewNodes nodes_;
    std::unique_ptr<cTreeView> moTree_;
    std::unique_ptr<ExtendedTreeView> moExtTree_;
    QLineEdit* text1_ = nullptr;
    TreeSearchBox* searchBox_ = nullptr;
    TreeHover* hover_ = nullptr;
    QComboBox* layoutTypes_ = nullptr;
    QFrame* frame1_ = nullptr;
    draw::DrawingView* drawingControl_ = nullptr;
    look::PictureButton* editView_ = nullptr;
    look::vbalProgressBar* bar1_ = nullptr;
    look::vbalProgressBar* bar3_ = nullptr;
    std::unique_ptr<BarCounter> counter3_;
    std::string drawingSource_;
    PreviewedDrawing previewed_;
    bool loading_ = false;
    bool unloaded_ = false;
};

}  // namespace qm::browse
