/*
 * Builds the records tree window in code: a search box, command picture buttons, a layout list,
 * the schema tree view and its model, a drawing view in a frame, six paging buttons and two hidden
 * progress bars. Form_Load fills the layout list without drawing and loads settings; when the
 * database file is missing, it stops with a message. REFRESH reloads the tree through
 * SchemaTreeLoader and shows the bars only for the load. Drawing commands go to the injected
 * drawing service, and drawingSource_ tracks the drawing shown so that PRINT and EDIT VIEW act on
 * it.
 */
#include "browse/tree/TreeWindow.h"

#include "draw/render/DrawingView.h"

#include "core/GuardedHandler.h"
#include "browse/model/LayoutStyleNames.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeView.h"
#include "browse/model/ProgressWindowBars.h"
#include "browse/model/SchemaTreeLoader.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/widgets/TreeHover.h"
#include "browse/model/TreeLoadProgress.h"
#include "browse/widgets/TreeSearchBox.h"
#include "browse/widgets/TreePictures.h"
#include "browse/model/TreeWindowDrawing.h"
#include "browse/widgets/TreeWindowParts.h"
#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "draw/render/DrawingView.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/ImageControl.h"
#include "look/skin/Twips.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace qm::browse {

namespace {

// The error code keeps is_regular_file from throwing; an empty path or any error counts as no
// file.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Shows bars on entry and hides them, in the same order, on every way out.
class BarsShown {
public:
    explicit BarsShown(std::vector<std::function<void(bool)>> bars) : bars_(std::move(bars)) {
        for (const auto& show : bars_) show(true);
    }
    // Every bar is hidden even when the body throws, because destruction also runs during
    // unwinding.
    ~BarsShown() {
        for (const auto& show : bars_) show(false);
    }
    // Copying is refused so the bars are hidden exactly once.
    BarsShown(const BarsShown&) = delete;
    BarsShown& operator=(const BarsShown&) = delete;

private:
    std::vector<std::function<void(bool)>> bars_;
};

}  // namespace

// The load's progress on this window's bars and on the progress window's.
class TreeWindow::LoadProgress : public TreeLoadProgress {
public:
    // Holds the window by reference; it lives only for one load inside loadnodesfromaccess.
    explicit LoadProgress(TreeWindow& window) : window_(window) {}
    void setStatusText(const std::string& text) override {
        window_.bar1_->setText(QString::fromStdString(text));
    }
    CountedBar& countedBar() override { return *window_.counter3_; }
    void setWindowStatusText(const std::string& text) override {
        // The progress window is optional; without it the window texts and the visibility change
        // are skipped.
        if (ProgressWindowBars* bars = window_.services_.progressWindow) bars->setStatusText(text);
    }
    CountedBar* windowCountedBar() override {
        ProgressWindowBars* bars = window_.services_.progressWindow;
        return bars ? &bars->countedBar() : nullptr;
    }
    void setWindowCountedBarVisible(bool visible) override {
        if (ProgressWindowBars* bars = window_.services_.progressWindow) bars->setCountedVisible(visible);
    }

private:
    TreeWindow& window_;
};

TreeWindow::TreeWindow(look::LookContext& look, TreeWindowServices services)
    : look::SkinnedWindow(look, "frm_Treeview", look::kSize850x510, "RECORDS TREEVIEW"),
      services_(std::move(services)),
      tview_(new SchemaTreeView(this)),
      nodes_(model_, *tview_) {
    // Without an injected yield the throttled one is used, so the loader is always given a
    // function to call.
    if (!services_.yield) services_.yield = throttledYield();
    WriteStepShapeLines(services_.log, "Form Treeview");
    setWindowTitle("Records Treeview");
    buildControls();
}

TreeWindow::~TreeWindow() = default;

void TreeWindow::buildControls() {
    text1_ = addSearchText(*this, 240, 720, 1095, 270);

    const auto button = [this](const char* label, const char* picture, const char* caption, const char* tip,
                               QRect place, void (TreeWindow::*handler)()) {
        look::PictureButton& b = addPictureButton(label, picture, caption, place);
        b.caption().setToolTip(tip);
        // A null handler leaves the button unconnected; every call below passes one.
        if (handler) connect(&b, &look::PictureButton::clicked, this, handler);
        return &b;
    };
    look::PictureButton* search = button("BrisleButton1", "imgSearch", "SEARCH", "Click to search Record",
                                         {1440, 720, 795, 315}, &TreeWindow::BrisleButton1_Click);
    // Built after the search button because it takes that button's caption.
    searchBox_ = new TreeSearchBox(*text1_, search->caption(), nodes_,
                                   {services_.ui, services_.busy, [this] { services_.popups.frmToolTip().Hide(); }});
    button("BrisleButton9", "imgRefresh", "REFRESH", "Click to Reload the Treev view", {2250, 720, 795, 315},
           &TreeWindow::loadtreeform);
    button("ExpandAll", "imgExpandAll", "EXPAND", "Expand the Tree View", {3060, 720, 795, 315},
           &TreeWindow::ExpandAll_Click);
    button("CollapseAll", "imgCollapseAll", "COLLAPSE", "Compress  the Tree View", {3870, 720, 915, 315},
           &TreeWindow::CollapseAll_Click);
    button("Max", "ImgMax", "MAXIMIZE", "View Larger Tree View", {4800, 720, 1035, 315}, &TreeWindow::Max_Click);
    button("BrisleButton6", "PrintButton6", "PRINT", "Print the Diagram showing on the right",
           {5880, 720, 795, 315}, &TreeWindow::BrisleButton6_Click);
    button("BrisleButton4", "Image2", "DRAW DIAGRAM", "Draw IDMS schema in a single page", {9600, 720, 1515, 315},
           &TreeWindow::BrisleButton4_Click);
    editView_ = button("Label1", "Image3", "EDIT VIEW", "View larger IDMS diagram", {11160, 720, 1155, 315},
                       &TreeWindow::EditView_Click);
    // EDIT VIEW starts disabled; drawingSourceShown enables it once the drawing view holds a
    // drawing.
    editView_->setEnabled(false);

    layoutTypes_ = new QComboBox(this);
    layoutTypes_->setObjectName("LayoutTypes");
    layoutTypes_->setGeometry(twipsRect(6720, 720, 2895, 315));
    // activated fires on a user's choice, not on setCurrentIndex, so only a chosen layout reaches
    // LayoutTypes_Click this way.
    connect(layoutTypes_, &QComboBox::activated, this, [this] { LayoutTypes_Click(); });

    tview_->setObjectName("Tview");
    tview_->setGeometry(twipsRect(240, 1080, 5460, 5940));
    tview_->setHeaderHidden(true);
    tview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tview_->setModel(&model_);
    connect(tview_, &SchemaTreeView::expandStopped, this, [this] { tellExpandStopped(*this); });
    // Failures raised while the model makes children are rethrown inside runGuarded under the
    // loadchildren name, the same route the button handlers use.
    model_.setChildrenFailure([this](std::exception_ptr failure) {
        runGuarded(services_.log, services_.ui, "frmTreeview", "loadchildren", [&] { std::rethrow_exception(failure); });
    });

    frame1_ = new QFrame(this);
    frame1_->setObjectName("Frame1");
    frame1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame1_->setGeometry(twipsRect(5760, 1080, 6615, 6300));
    drawingControl_ = new draw::DrawingView(frame1_);
    drawingControl_->setObjectName("DrawingControl2");
    drawingControl_->setGeometry(twipsRect(240, 120, 6135, 5895));

    // Six paging buttons spaced 840 apart from 480; each passes its index to cmdMove_Click, and
    // Index is set on both the caption and the picture.
    for (int i = 0; i < 6; ++i) {
        look::PictureButton& b =
            addPictureButton("cmdMove", "ImPaging", kPagingButtons[i].caption, {480 + 840 * i, 7080, 795, 315});
        b.caption().setProperty("Index", i);
        b.picture().setProperty("Index", i);
        b.caption().setToolTip(kPagingButtons[i].tip);
        connect(&b, &look::PictureButton::clicked, this, [this, i] { cmdMove_Click(i); });
    }

    const auto bar = [this](const char* name, int top) {
        auto* b = new look::vbalProgressBar(this);
        b->setObjectName(name);
        b->setGeometry(twipsRect(3840, top, 4095, 255));
        look::applyProgressDesign(*b, look::buttonCaptionFont());
        // The bars start hidden; BarsShown shows them only for a run.
        b->hide();
        return b;
    };
    bar1_ = bar("vbalProgressBar1", 1560);
    bar3_ = bar("vbalProgressBar3", 2040);
    // The counter wraps bar3_, so ResetProgress and StepProgress act on that bar.
    counter3_ = std::make_unique<BarCounter>(*bar3_);
}

void TreeWindow::trace(const std::string& message) const {
    services_.log.WriteProcessLog("Form Treeview", "Form_Load", message);
}

void TreeWindow::Form_Load(QMdiArea& area) {
    trace("entering.....");
    // The value from busy() is held until Form_Load returns, on every path out.
    const auto busy = services_.busy();
    trace("call InitializeTreeview.....");
    InitializeTreeview();
    trace("Done InitializeTreeview.....");
    makeHover();

    // Set before the layout list is filled and cleared only after the window is sized and placed.
    loading_ = true;
    layoutTypes_->setEnabled(false);
    layoutTypes_->clear();
    for (const char* layout : kLayoutStyleNames) layoutTypes_->addItem(layout);
    layoutTypes_->setCurrentIndex(0);
    LayoutTypes_Click();  // the loading flag turns it into nothing
    layoutTypes_->setEnabled(true);

    trace("LoadINISettings.....");
    load(area);  // size name, skin, colours
    trace("Done LoadINISettings.....");
    resizeTwips(12750, 7650);
    moveTwips(500, 500);
    loading_ = false;

    trace("DrawingControl2.....");
    drawingControl_->setOpeningZoom(0.5);
    trace("Done DrawingControl2.....");
    yield();

    trace("DB check.....");
    // A missing database ends the load here, so moExtTree_ stays null; CollapseAll_Click checks
    // for that and ExpandAll_Click passes the pointer on as it is.
    if (!fileExists(services_.folder.database().string())) {
        trace("DB missing.....");
        services_.ui.inform("Please locate and extract IDMS Report File.");
        return;
    }
    trace("DB Found.....");
    trace("Done DB check.....");
    trace("vbalProgressBar1.....");
    bar1_->setText("Loading Shapes. Please wait..");
    yield();
    trace("call getvisiolocation.....");
    services_.settings.getvisiolocation();
    moExtTree_ = std::make_unique<ExtendedTreeView>();
    moExtTree_->setTVctl(tview_);
    loading_ = false;
    trace("Completed without errors.....");
}

void TreeWindow::makeHover() {
    // Made after the tree wrapper, so the hover sees a move before the
    // wrapper turns it into a drag.
    if (hover_) return;
    // The hover reads drawingSource_ and shows drawings through setDrawingSource by way of the two
    // lambdas.
    hover_ = new TreeHover(*tview_, model_, HoverVariant::SchemaTree,
                           {&services_.state, services_.schemaConnection, services_.settings, services_.log,
                            "frmTreeview", services_.popups, *this, [this] { return drawingSource_; },
                            [this](const std::string& path) { setDrawingSource(path); }, {}});
}

void TreeWindow::BrisleButton1_Click() { searchBox_->BrisleButton1_Click(); }

void TreeWindow::InitializeTreeview() {
    moTree_ = std::make_unique<cTreeView>();
    trace("In InitializeTreeview.....");
    setUpSchemaTree(*moTree_, *tview_, 400);
    trace("Exiting InitializeTreeview.....");
}

void TreeWindow::loadtreeform() {
    services_.log.WriteProcessLog("Treeview", "loadtreeform", "Entered form treeview.....");
    services_.popups.frmToolTip().Hide();
    {
        const auto busy = services_.busy();
        services_.log.WriteProcessLog("Treeview", "loadtreeform", "frm_Treeview.process_Refresh....");
        process_Refresh();
    }
    services_.log.WriteProcessLog("Treeview", "loadtreeform", "Done....");
}

void TreeWindow::process_Refresh() {
    ProgressWindowBars* window = services_.progressWindow;
    // Both of this window's bars and the progress window's status are shown for the load and
    // hidden afterwards, even when the load throws.
    const BarsShown shown({[this](bool v) { showRunBar(*bar1_, v); }, [this](bool v) { showRunBar(*bar3_, v); },
                           [window](bool v) {
                               if (window) window->setStatusVisible(v);
                           }});
    loadnodesfromaccess();
}

void TreeWindow::loadnodesfromaccess() {
    // The model is cleared before loading; the new tree is built separately and handed to the
    // model only if the loader returns.
    model_.clear();
    LoadProgress progress(*this);
    SchemaTree tree;
    SchemaTreeLoader(services_.schemaConnection, services_.log, services_.ui, progress, services_.yield)
        .loadnodesfromaccess(tree);

    showLoadedTree(model_, *tview_, std::move(tree));
}

void TreeWindow::showRunBar(look::vbalProgressBar& bar, bool visible) {
    bar.setVisible(visible);
    // A hidden bar is emptied so the next run starts from nothing.
    if (!visible) bar.emptyBar();
}

// Both progress calls go through counter3_, which drives bar3_.
void TreeWindow::ResetProgress(std::int32_t count) { qm::ResetProgress(*counter3_, count); }

void TreeWindow::StepProgress(std::int32_t step) { qm::StepProgress(*counter3_, step); }

void TreeWindow::cmdMove_Click(int index) { scrollTreePage(moTree_.get(), index); }

void TreeWindow::ExpandAll_Click() {
    services_.popups.frmToolTip().Hide();
    const auto busy = services_.busy();
    runGuarded(services_.log, services_.ui, "frmTreeview", "ExpandAll_Click",
               [this] { expandWholeTree(moExtTree_.get(), *this); });
}

void TreeWindow::CollapseAll_Click() {
    services_.popups.frmToolTip().Hide();
    const auto busy = services_.busy();
    // Nothing happens when the load stopped before the wrapper was made.
    if (moExtTree_) moExtTree_->CollapseAll();
}

void TreeWindow::Max_Click() {
    services_.popups.frmToolTip().Hide();
    const auto busy = services_.busy();
    // Without an enlarged-tree service the button does nothing.
    if (services_.showEnlargedTree) services_.showEnlargedTree();
}

void TreeWindow::runDrawing(const char* handler, const std::function<void()>& command) {
    runGuarded(services_.log, services_.ui, "frmTreeview", handler, command);
}

void TreeWindow::BrisleButton4_Click() {
    const auto busy = services_.busy();
    services_.popups.frmToolTip().Hide();
    // The bars are shown in the order bar3_, bar1_ and hidden in that same order on the way out.
    const BarsShown shown({[this](bool v) { showRunBar(*bar3_, v); }, [this](bool v) { showRunBar(*bar1_, v); }});
    // Set before the call, as DrawVisioDiagram expects; it stays set afterwards.
    services_.state.SinglePageMode = true;
    if (services_.drawing) runDrawing("BrisleButton4_Click", [this] { services_.drawing->DrawVisioDiagram(); });
}

void TreeWindow::LayoutTypes_Click() {
    // Outside loading, choosing a layout runs DRAW DIAGRAM in full, busy guard and bars included.
    if (!loading_) BrisleButton4_Click();
}

void TreeWindow::BrisleButton6_Click() {
    const auto busy = services_.busy();
    services_.popups.frmToolTip().Hide();
    // A blank or missing drawing file is refused with a message; e.g. a source made only of spaces
    // trims to empty.
    if (trimBlanks(drawingSource_).empty() || !fileExists(drawingSource_)) {
        services_.ui.inform("You must select and Draw a record diagram then PRINT it");
        return;
    }
    if (services_.drawing)
        runDrawing("BrisleButton6_Click", [this] { services_.drawing->PrintShownDrawing(drawingSource_); });
}

void TreeWindow::EditView_Click() {
    // Nothing happens without a drawing service or when the view holds no drawing, which matches
    // the disabled button.
    if (!services_.drawing || !drawingControl_->hasDrawing()) return;
    runDrawing("EditView_Click", [this] { services_.drawing->EditView(drawingSource_); });
}

void TreeWindow::closeEvent(QCloseEvent* event) {
    // Form_Unload runs before the base close handling; unloaded_ keeps a repeated close from
    // releasing twice.
    Form_Unload();
    look::SkinnedWindow::closeEvent(event);
}

void TreeWindow::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    moTree_.reset();
    unloadPopups(services_.popups);
}

void TreeWindow::setDrawingSource(const std::string& path) {
    // Both overloads tell previewed_ that a real drawing is shown, so endDrawingPreviews can
    // return to it.
    previewed_.drawingShown(path);
    showDrawingSource(path);
}

void TreeWindow::setDrawingSource(const std::string& path, draw::LaidOutDrawing drawing) {
    previewed_.drawingShown(path);
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
    drawingSourceShown(path);
}

void TreeWindow::showDrawingPreview(const std::string& path, draw::LaidOutDrawing drawing) {
    // A preview does not become the drawing previewed_ returns to, yet drawingSource_ still
    // changes, so PRINT and EDIT VIEW act on the preview.
    previewed_.previewShown();
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
    drawingSourceShown(path);
}

void TreeWindow::endDrawingPreviews(const DrawingReader& read) {
    // After a run of previews, previewed_ may give back a drawing to restore; an empty path is
    // restored with nullptr instead of a file read.
    if (const auto back = previewed_.runEnded()) setDrawingSource(*back, back->empty() ? nullptr : read(*back));
}

void TreeWindow::showDrawingSource(const std::string& path) {
    drawingControl_->setSrc(QString::fromStdString(path));
    drawingSourceShown(path);
}

void TreeWindow::drawingSourceShown(const std::string& path) {
    // Every way of showing a drawing ends here, which keeps drawingSource_ and EDIT VIEW's state
    // in step with the view.
    drawingSource_ = path;
    editView_->setEnabled(drawingControl_->hasDrawing());
}

}  // namespace qm::browse
