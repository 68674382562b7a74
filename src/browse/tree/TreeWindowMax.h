#pragma once
// frm_Treeviewmax, "Records Treeview Max": the schema tree across almost the
// whole window, with its own tree, search, hover (record pop-up only) and
// node click, and no drawing pane. MAXIMIZE of the schema tree window opens
// it; it loads its tree when it loads and on REFRESH.

#include "browse/widgets/ExtendedTreeView.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/TreeViewNodes.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "core/ReportFileCheck.h"
#include "core/ShellWindows.h"
#include "look/chrome/SkinnedWindow.h"

#include <QPointer>

#include <functional>
#include <memory>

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

namespace qm::browse {

class PopupWindows;
class SchemaTreeView;
class TreeHover;
class TreeSearchBox;

struct TreeWindowMaxServices {
    AppState& state;
    const ProgramFolder& folder;
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    PopupWindows& popups;
    // The yield of the load; by default the event loop every 50 ms.
    YieldHook yield;
};

class TreeWindowMax : public look::SkinnedWindow {
    Q_OBJECT
public:
    TreeWindowMax(look::LookContext& look, TreeWindowMaxServices services);
    ~TreeWindowMax() override;

    // What MAXIMIZE does: loads a window (and its tree) into the area when
    // none is open, otherwise brings the open one forward as it stands.
    static TreeWindowMax& showIn(QPointer<TreeWindowMax>& open, QMdiArea& area, look::LookContext& look,
                                 const TreeWindowMaxServices& services);

    // Opens the window in the area and loads its tree.
    void Form_Load(QMdiArea& area);
    // Clears and reloads the tree; no progress is shown.
    void process_Refresh();

    void cmdMove_Click(int index);
    void ExpandAll_Click();
    void CollapseAll_Click();
    void BrisleButton1_Click();
    void BrisleButton9_Click();

    SchemaTreeView& Tview() const { return *tview_; }
    cTreeView* moTree() const { return moTree_.get(); }
    ExtendedTreeView* moExtTree() const { return moExtTree_.get(); }
    SchemaTreeModel& treeModel() { return model_; }
    SchemaTreeNodes& nodes() { return nodes_; }
    TreeSearchBox& searchBox() const { return *searchBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void InitializeTreeview();
    void loadnodesfromaccess();
    void Form_Unload();

    TreeWindowMaxServices services_;
    SchemaTreeModel model_;
    SchemaTreeView* tview_;
    TreeViewNodes nodes_;
    std::unique_ptr<cTreeView> moTree_;
    std::unique_ptr<ExtendedTreeView> moExtTree_;
    QLineEdit* text1_ = nullptr;
    TreeSearchBox* searchBox_ = nullptr;
    TreeHover* hover_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace qm::browse
