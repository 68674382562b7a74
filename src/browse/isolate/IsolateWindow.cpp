/*
 * The records isolation window: a skinned window with a details grid, a tree of the isolated
 * branch, a layout grid and a drawing view. It also holds the PRINT, DRAW DIAGRAM and EDIT VIEW
 * buttons and the layout-style list. A node click fills both grids for that record and shows the
 * record's drawing from the drawing folder. DRAW DIAGRAM passes an IsolatedDrawing request to the
 * drawing service, with callbacks into this window for status, previews and the final drawing.
 * After the run it restores the earlier drawing if the run ended on a preview. Handlers run
 * through runGuarded, so an exception is logged under frm_IsolateView and shown to the user.
 */
#include "browse/isolate/IsolateWindow.h"

#include "browse/drawing/DrawingReadAside.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/widgets/TreeViewNodes.h"

#include "browse/model/ColumnSizing.h"
#include "core/GuardedHandler.h"
#include "browse/model/IsolateWindowDrawing.h"
#include "browse/model/LayoutStyleNames.h"
#include "browse/model/NodeDrawingFile.h"
#include "browse/widgets/NodeHit.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeView.h"
#include "browse/widgets/TreeHover.h"
#include "browse/model/RecordGrids.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "draw/render/DrawingView.h"
#include "look/chrome/ChromeFonts.h"
#include "browse/widgets/TwipsRect.h"
#include "look/skin/Twips.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTreeView>

#include <filesystem>

namespace qm::browse {

IsolateWindow::IsolateWindow(look::LookContext& look, IsolateWindowServices services)
    : look::SkinnedWindow(look, "frm_IsolateView", look::kSize850x510, "RECORDS LEVEL ISOLATION"),
      services_(std::move(services)) {
    setWindowTitle("Records Isolation");
    buildControls();
}

IsolateWindow::~IsolateWindow() = default;

void IsolateWindow::buildControls() {
    flxGrid_ = new GridTable("FlxGrid", "Record Details", 6.75, this);
    // Places are given in twips (1/1440 inch) and turned into pixels by twipsRect, as for every
    // control here.
    flxGrid_->setGeometry(twipsRect(240, 600, 3495, 2055));

    tviewrec_ = new SchemaTreeView(this);
    tviewrec_->setObjectName("Tviewrec");
    tviewrec_->setGeometry(twipsRect(3840, 600, 3420, 2340));
    tviewrec_->setHeaderHidden(true);
    tviewrec_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tviewrec_->setFont(look::verdanaFont(8.25, false));
    tviewrec_->setIconSize(QSize(16, 16));
    // The tree view shows branch_, the model holding the isolated branch.
    tviewrec_->setModel(&branch_);
    // A failure while loading a node's children is reported as a failed node click, under the same
    // module and handler names.
    branch_.setChildrenFailure([this](std::exception_ptr failure) {
        runGuarded(services_.log, services_.ui, "frm_IsolateView", "Tviewrec_NodeClick",
                   [&] { std::rethrow_exception(failure); });
    });
    // The hover reads this window's drawing path and isolated schema through the lambdas, and can
    // show another drawing through setDrawingSource.
    hover_ = new TreeHover(*tviewrec_, branch_, HoverVariant::Isolation,
                           {nullptr, services_.schemaConnection, services_.settings, services_.log, "frm_IsolateView",
                            services_.popups, *this, [this] { return drawingSource_; },
                            [this](const std::string& path) { setDrawingSource(path); },
                            [this] { return isolatedSchema_; }});
    // branchNodes_ joins the model and the view; drawing runs reach the branch through it as
    // request.branch.
    branchNodes_ = std::make_unique<TreeViewNodes>(branch_, *tviewrec_);
    // A press of any button on a node is its click.
    onNodePress(*tviewrec_, [this](const QModelIndex& index) { Tviewrec_NodeClick(branch_.nodeOf(index)); });

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setGeometry(twipsRect(240, 2760, 3495, 255));
    label1_->setAutoFillBackground(true);
    // Red on white: the drawing run's status lines and the current record's name are shown here.
    label1_->setStyleSheet("QLabel { color: #ff0000; background: #ffffff; }");
    label1_->setFont(look::verdanaFont(6.75, true));

    flxGrid2_ = new GridTable("FlxGrid2", "Record Layout", 6.75, this);
    flxGrid2_->setGeometry(twipsRect(240, 3120, 6975, 4335));

    // Each button is built from its picture and caption at a place given in twips, and its click
    // is wired to the member handler. A pointer is returned for the one button that must be kept.
    const auto button = [this](const char* label, const char* picture, const char* caption, QRect place,
                               void (IsolateWindow::*handler)()) {
        look::PictureButton& b = addPictureButton(label, picture, caption, place);
        connect(&b, &look::PictureButton::clicked, this, handler);
        return &b;
    };
    button("BrisleButton3", "PrintButton6", "PRINT", {7320, 600, 705, 315}, &IsolateWindow::BrisleButton3_Click);
    button("BrisleButton2", "IMGdraw", "DRAW DIAGRAM", {9840, 600, 1515, 315}, &IsolateWindow::BrisleButton2_Click);
    editView_ =
        button("BrisleButton7", "Image1", "EDIT VIEW", {11400, 600, 1155, 315}, &IsolateWindow::BrisleButton7_Click);
    // EDIT VIEW stays off until a drawing is shown; drawingSourceShown turns it on and off.
    editView_->setEnabled(false);

    layoutTypes_ = new QComboBox(this);
    layoutTypes_->setObjectName("LayoutTypes");
    layoutTypes_->setGeometry(twipsRect(8060, 600, 1800, 315));
    // activated fires only on the user's choice, not on setCurrentIndex, so filling the list
    // starts no drawing.
    connect(layoutTypes_, &QComboBox::activated, this, [this] { LayoutTypes_Click(); });

    frame2_ = new QFrame(this);
    frame2_->setObjectName("Frame2");
    frame2_->setAutoFillBackground(true);
    frame2_->setStyleSheet("QFrame#Frame2 { background: #ffffff; }");
    frame2_->setGeometry(twipsRect(7320, 960, 5175, 6495));
    // The view sits inside the white frame, 120 twips in on each side: 5175 - 2*120 = 4935 wide
    // and 6495 - 2*120 = 6255 high.
    drawingControl_ = new draw::DrawingView(frame2_);
    drawingControl_->setObjectName("DrawingControl2");
    drawingControl_->setGeometry(twipsRect(120, 120, 4935, 6255));
}

void IsolateWindow::Form_Load(QMdiArea& area) {
    // Kept in a local, so it lasts until the function returns.
    const auto busy = services_.busy();
    // While loading_ is set, LayoutTypes_Click starts no drawing, so filling the list draws
    // nothing.
    loading_ = true;
    layoutTypes_->setEnabled(false);
    layoutTypes_->clear();
    // The list holds kLayoutStyleNames in order, so the index picked is the layout style the
    // drawing gets.
    for (const char* layout : kLayoutStyleNames) layoutTypes_->addItem(layout);
    layoutTypes_->setCurrentIndex(0);
    LayoutTypes_Click();  // the loading flag turns it into nothing
    layoutTypes_->setEnabled(true);

    load(area);  // size name, skin, colours
    resizeTwips(12750, 7650);
    moveTwips(500, 500);
    drawingControl_->setOpeningZoom(0.5);
    // From here on, a layout choice starts a drawing.
    loading_ = false;
}

void IsolateWindow::getinfo(const std::string& name, const std::string& schema) {
    TextGrid details, layout;
    // Both grids are filled from the schema connection in the isolation style; the details grid is
    // shown even when the record is not found.
    const RecordGridFill fill =
        fillRecordGrids(services_.schemaConnection, RecordGridStyle::Isolation, schema, name, details, layout);
    flxGrid_->showGrid(details);
    // The label and the sizing of the details columns change only for a found record; the layout
    // grid is always shown and sized.
    if (fill.found) {
        label1_->setText(QString::fromStdString("CURRENT RECORD: " + fill.recordName));
        flxGrid_->sizeColumns(details, kIsolationDetailsSizing);
    }
    flxGrid2_->showGrid(layout);
    flxGrid2_->sizeColumns(layout, kLayoutSizing);
}

void IsolateWindow::setBranch(SchemaTree tree) {
    branch_.setTree(std::move(tree));
    hover_->forget();
    // The nodes marked expanded are collected and then expanded in one call.
    std::vector<QModelIndex> expanded;
    for (std::int32_t i = 0; i < branch_.tree().size(); ++i)
        if (branch_.tree()[i].expanded) expanded.push_back(branch_.indexOfNode(i));
    tviewrec_->expandNodes(expanded);
    // Node 0, the isolated root, counts as shown, so clicking it at once does nothing.
    shownNode_ = branch_.tree().empty() ? SchemaTree::kNone : 0;
    if (!branch_.tree().empty()) tviewrec_->setCurrentIndex(branch_.indexOfNode(0));
}

void IsolateWindow::setDrawingSource(const std::string& path) {
    // Marks a chosen drawing as shown, so the end of a run does not replace it.
    previewed_.drawingShown(path);
    showDrawingSource(path);
}

void IsolateWindow::setDrawingSource(const std::string& path, draw::LaidOutDrawing drawing) {
    previewed_.drawingShown(path);
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
    drawingSourceShown(path);
}

void IsolateWindow::showDrawingSource(const std::string& path) {
    drawingControl_->setSrc(QString::fromStdString(path));
    drawingSourceShown(path);
}

void IsolateWindow::showDrawingPreview(const std::string& path, draw::LaidOutDrawing drawing) {
    // A preview leaves the remembered drawing alone, so the end of the run can restore it.
    previewed_.previewShown();
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
    drawingSourceShown(path);
}

void IsolateWindow::drawingSourceShown(const std::string& path) {
    drawingSource_ = path;
    // EDIT VIEW is on only while the view holds a drawing, so an unreadable path turns it off.
    editView_->setEnabled(drawingControl_->hasDrawing());
}

void IsolateWindow::Tviewrec_NodeClick(std::int32_t node) {
    // The isolated root needs nothing while it is the record shown.
    if (node == SchemaTree::kNone || (node == 0 && shownNode_ == 0)) return;
    // Everything below runs guarded: an exception is logged under Tviewrec_NodeClick and shown to
    // the user.
    runGuarded(services_.log, services_.ui, "frm_IsolateView", "Tviewrec_NodeClick", [this, node] {
        const auto busy = services_.busy();
        const TreeNode& clicked = branch_.tree()[node];
        // A schema node has no record details, so clicking it changes nothing.
        if (clicked.kind == TreeNodeKind::Schema) return;
        const std::string text = clicked.text;
        const std::string folder = services_.settings.getvisiolocation();
        // The node is marked red and becomes the shown node before the grids are filled.
        branch_.markRed(node);
        shownNode_ = node;
        getinfo(text, isolatedSchema_);
        services_.popups.frmToolTip().Hide();
        // The record's drawing from the drawing folder is shown, and setDrawingSource sets EDIT
        // VIEW to match.
        setDrawingSource(existingNodeDrawing(folder, isolatedSchema_, text));
    });
}

void IsolateWindow::LayoutTypes_Click() {
    // A layout choice redraws the diagram, except during Form_Load.
    if (!loading_) BrisleButton2_Click();
}

void IsolateWindow::runDrawing(const char* handler, const std::function<void()>& command) {
    runGuarded(services_.log, services_.ui, "frm_IsolateView", handler, command);
}

void IsolateWindow::BrisleButton2_Click() {
    // Without a drawing service the button does nothing.
    if (!services_.drawing) return;
    // The window and its branch stay as they are while the drawing yields.
    const auto busy = services_.busy();
    IsolatedDrawing request;
    if (!branch_.tree().empty()) {
        // The request names the branch root, and a schema root asks for the whole schema. An empty
        // branch leaves the record name empty.
        request.record = branch_.tree()[0].text;
        request.wholeSchema = branch_.tree()[0].kind == TreeNodeKind::Schema;
    }
    request.schema = isolatedSchema_;
    // The list index is the layout style, in the order of kLayoutStyleNames.
    request.layoutStyle = layoutTypes_->currentIndex();
    request.branch = branchNodes_.get();
    request.status = [this](const std::string& text) { label1_->setText(QString::fromStdString(text)); };
    request.statusVisible = [this](bool visible) { label1_->setVisible(visible); };
    request.show = [this](const std::string& path) {
        // A pending preview is cancelled so that it cannot replace the final drawing.
        preview_.cancel();
        // A large drawing takes seconds to read: it is read aside while the windows answer.
        setDrawingSource(path, readDrawingAside(path, throttledYield(30)));
    };
    request.preview = [this](const std::string& path) {
        // The path is posted for reading; the callback shows the drawing once it has been read.
        preview_.post(path, [this](const std::string& shown, draw::LaidOutDrawing drawing) {
            showDrawingPreview(shown, std::move(drawing));
        });
    };
    request.previewUnread = [this] { return preview_.unread(); };
    // request is captured by reference; it lives until this call returns.
    runDrawing("BrisleButton2_Click", [this, &request] { services_.drawing->ProcessSingle(request); });
    // Any preview still pending after the run is dropped. When the program is leaving, the earlier
    // drawing is not read again and null is shown.
    preview_.cancel();
    // A preview's file goes with the run: the window goes back to what it showed before.
    if (const auto back = previewed_.runEnded())
        setDrawingSource(*back, back->empty() || services_.leaving() ? nullptr : draw::readLaidOutDrawing(*back));
}

void IsolateWindow::BrisleButton3_Click() {
    const auto busy = services_.busy();
    services_.popups.frmToolTip().Hide();
    std::error_code ec;
    // The path must name an existing regular file; with the error_code form, an unreadable path
    // counts as missing.
    if (trimBlanks(drawingSource_).empty() || !std::filesystem::is_regular_file(drawingSource_, ec)) {
        services_.ui.inform("You must Draw visio diagram then PRINT it");
        return;
    }
    // Printing goes through the drawing service under the same guard, logged as
    // BrisleButton3_Click.
    if (services_.drawing)
        runDrawing("BrisleButton3_Click", [this] { services_.drawing->PrintShownDrawing(drawingSource_); });
}

void IsolateWindow::BrisleButton7_Click() {
    // Nothing happens without a drawing service, or while the view holds no drawing.
    if (!services_.drawing || !drawingControl_->hasDrawing()) return;
    runDrawing("BrisleButton7_Click", [this] { services_.drawing->EditView(drawingSource_); });
}

void IsolateWindow::closeEvent(QCloseEvent* event) {
    // Form_Unload runs before the base class handles the close.
    Form_Unload();
    look::SkinnedWindow::closeEvent(event);
}

void IsolateWindow::Form_Unload() {
    // unloaded_ makes any later unload do nothing.
    if (unloaded_) return;
    unloaded_ = true;
    // Both tool-tip popups are hidden, then unloaded.
    services_.popups.frmToolTip().Hide();
    services_.popups.unloadToolTip();
    services_.popups.frmToolTip2().Hide();
    services_.popups.unloadToolTip2();
}

}  // namespace qm::browse
