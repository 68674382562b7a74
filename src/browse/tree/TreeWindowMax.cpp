/*
 * Builds and runs the enlarged schema tree window. The constructor builds the search text, four
 * picture buttons, the tree view bound to its model and six paging buttons. Form_Load then sets up
 * the tree wrapper and hover, sizes and places the window, and loads the tree from the schema
 * tables, but only when the program folder's database file exists. showIn keeps at most one window
 * per QPointer and loads one only when the pointer is null. REFRESH clears and reloads the model.
 * Closing unloads once, dropping the wrapper and the pop-ups.
 */
#include "browse/tree/TreeWindowMax.h"

#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeView.h"
#include "core/GuardedHandler.h"
#include "browse/model/SchemaTreeLoader.h"
#include "browse/model/SilentTreeLoadProgress.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/widgets/TreeHover.h"
#include "browse/widgets/TreeSearchBox.h"
#include "browse/widgets/TreeWindowParts.h"
#include "core/AppState.h"
#include "core/ProgramFolder.h"
#include "core/UiPort.h"
#include "core/ui/ActiveChild.h"
#include "look/controls/ImageControl.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

namespace qm::browse {

TreeWindowMax::TreeWindowMax(look::LookContext& look, TreeWindowMaxServices services)
    : look::SkinnedWindow(look, "frm_Treeviewmax", look::kSize850x510, "RECORDS TREEVIEW MAX"),
      services_(std::move(services)),
      tview_(new SchemaTreeView(this)),
      nodes_(model_, *tview_) {
    // With no yield given, the throttled event-loop yield is used, so Form_Load and the loader
    // always have one to call.
    if (!services_.yield) services_.yield = throttledYield();
    setWindowTitle("Records Treeview Max");
    buildControls();
}

TreeWindowMax::~TreeWindowMax() = default;

TreeWindowMax& TreeWindowMax::showIn(QPointer<TreeWindowMax>& open, QMdiArea& area, look::LookContext& look,
                                     const TreeWindowMaxServices& services) {
    // The QPointer turns null once the window is destroyed, so a closed window is made and loaded
    // anew; an open one is raised without a reload.
    if (!open) {
        open = new TreeWindowMax(look, services);
        open->Form_Load(area);
    }
    // When there is no sub-window frame, the window is returned without being shown or raised.
    if (QMdiSubWindow* frame = open->frame()) {
        if (frame->isMinimized()) frame->showNormal();
        frame->raise();
        activateChild(*frame);
    }
    return *open;
}

void TreeWindowMax::buildControls() {
    text1_ = addSearchText(*this, 1200, 720, 1455, 270);

    // The label buttons carry no tool tips here.
    const auto button = [this](const char* label, const char* picture, const char* caption, QRect place,
                               void (TreeWindowMax::*handler)()) {
        look::PictureButton& b = addPictureButton(label, picture, caption, place);
        connect(&b, &look::PictureButton::clicked, this, handler);
        return &b;
    };
    // The SEARCH button is kept because the search box takes its caption.
    look::PictureButton* search =
        button("BrisleButton1", "imgSearch", "SEARCH", {2880, 780, 1095, 315}, &TreeWindowMax::BrisleButton1_Click);
    button("BrisleButton9", "imgRefresh", "REFRESH", {4095, 780, 1095, 315}, &TreeWindowMax::BrisleButton9_Click);
    button("ExpandAll", "imgExpandAll", "EXPAND", {5400, 780, 1095, 315}, &TreeWindowMax::ExpandAll_Click);
    button("CollapseAll", "imgCollapseAll", "COLLAPSE", {6660, 780, 1095, 315}, &TreeWindowMax::CollapseAll_Click);
    // The search box gets the UI, the busy indicator and a callback that hides the tool-tip pop-up
    // before it searches.
    searchBox_ = new TreeSearchBox(*text1_, search->caption(), nodes_,
                                   {services_.ui, services_.busy, [this] { services_.popups.frmToolTip().Hide(); }});

    tview_->setObjectName("Tview");
    tview_->setGeometry(twipsRect(1200, 1080, 11340, 6180));
    tview_->setHeaderHidden(true);
    tview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tview_->setModel(&model_);
    connect(tview_, &SchemaTreeView::expandStopped, this, [this] { tellExpandStopped(*this); });
    // Failures while loading a node's children arrive as an exception_ptr; rethrowing it inside
    // runGuarded reports it under this window's and handler's names.
    model_.setChildrenFailure([this](std::exception_ptr failure) {
        runGuarded(services_.log, services_.ui, "frmTreeviewmax", "loadchildren", [&] { std::rethrow_exception(failure); });
    });

    // Six paging buttons stacked 840 apart: button 2 sits at 1740 + 1680 = 3420. Each carries its
    // index on its caption and picture, and its click passes that index to cmdMove_Click.
    for (int i = 0; i < 6; ++i) {
        look::PictureButton& b =
            addPictureButton("cmdMove", "ImPaging", kPagingButtons[i].caption, {240, 1740 + 840 * i, 795, 315});
        b.caption().setProperty("Index", i);
        b.picture().setProperty("Index", i);
        connect(&b, &look::PictureButton::clicked, this, [this, i] { cmdMove_Click(i); });
    }
}

void TreeWindowMax::Form_Load(QMdiArea& area) {
    // The busy indicator is held for all of Form_Load, including the early return when the file is
    // missing.
    const auto busy = services_.busy();
    InitializeTreeview();
    load(area);  // size name, skin, colours
    resizeTwips(12750, 7650);
    moveTwips(500, 500);
    services_.yield();

    // The error_code overload returns false for a missing or unreadable path instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(services_.folder.database(), ec)) {
        services_.ui.inform("Please locate and extract IDMS Report File.");
        // The tree stays empty and moExtTree_ stays null, so CollapseAll does nothing until a
        // later load.
        return;
    }
    loadnodesfromaccess();
    services_.yield();
    // The extended tree is made only after a load and binds to the same view, adding its press
    // filter to the viewport.
    moExtTree_ = std::make_unique<ExtendedTreeView>();
    moExtTree_->setTVctl(tview_);
}

void TreeWindowMax::InitializeTreeview() {
    moTree_ = std::make_unique<cTreeView>();
    setUpSchemaTree(*moTree_, *tview_, 666);
    // After the wrapper, so the hover sees a move before it becomes a drag.
    if (!hover_)
        hover_ = new TreeHover(*tview_, model_, HoverVariant::EnlargedTree,
                               {&services_.state, services_.schemaConnection, services_.settings, services_.log,
                                "frmTreeviewmax", services_.popups, *this, {}, {}, {}});
}

void TreeWindowMax::process_Refresh() { loadnodesfromaccess(); }

void TreeWindowMax::loadnodesfromaccess() {
    // The model is emptied first, so a refresh replaces the nodes instead of adding to them.
    model_.clear();
    // A failed load is logged and shown once, however many of its steps
    // failed, and the nodes loaded before each failure stay.
    SilentTreeLoadProgress progress;
    SchemaTree tree;
    SchemaTreeLoader loader(services_.schemaConnection, services_.log, services_.ui, progress, services_.yield);
    loader.setEntriesInStoredOrder(true);
    loader.setOneReportPerLoad("frmTreeviewmax");
    loader.loadnodesfromaccess(tree);
    // The loaded tree is moved into the model and shown in the view.
    showLoadedTree(model_, *tview_, std::move(tree));
}

void TreeWindowMax::cmdMove_Click(int index) { scrollTreePage(moTree_.get(), index); }

void TreeWindowMax::ExpandAll_Click() {
    services_.popups.frmToolTip().Hide();
    // The busy scope lasts through the expand; runGuarded reports any failure instead of letting
    // it escape the click.
    const auto busy = services_.busy();
    runGuarded(services_.log, services_.ui, "frmTreeviewmax", "ExpandAll_Click",
               [this] { expandWholeTree(moExtTree_.get(), *this); });
}

void TreeWindowMax::CollapseAll_Click() {
    services_.popups.frmToolTip().Hide();
    const auto busy = services_.busy();
    // The null check covers a window whose load stopped at the missing file.
    if (moExtTree_) moExtTree_->CollapseAll();
}

void TreeWindowMax::BrisleButton1_Click() { searchBox_->BrisleButton1_Click(); }

void TreeWindowMax::BrisleButton9_Click() {
    services_.popups.frmToolTip().Hide();
    const auto busy = services_.busy();
    process_Refresh();
}

void TreeWindowMax::closeEvent(QCloseEvent* event) {
    // The unload runs before the base close handling; unloaded_ makes a second close do nothing.
    Form_Unload();
    look::SkinnedWindow::closeEvent(event);
}

void TreeWindowMax::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // Only the wrapper is released here; moExtTree_ lives on until the window is destroyed.
    moTree_.reset();
    unloadPopups(services_.popups);
}

}  // namespace qm::browse
