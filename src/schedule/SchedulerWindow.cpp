/*
 * Builds and drives the scheduler window: a two-tab layout of edits, trees and picture buttons
 * placed in pixels, whose buttons run the window's commands through runGuarded. Schedule rows go
 * from the table through buildScheduleTrees into the pending and processed trees, and a clicked
 * node's key leads back to the row shown in the details group. The rule editor's XML, the start
 * text and the chosen count go to calculateRunTimes, whose times fill the next-time fields and the
 * list that Create then saves. The window listens to the shared runs for start, stop, row-run and
 * check-ended notices, and a close asked for while a job is being checked waits for that check to
 * end.
 */
#include "schedule/SchedulerWindow.h"

#include "browse/widgets/TreePictures.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "core/GuardedHandler.h"
#include "core/LogBook.h"
#include "core/Guid.h"
#include "core/ProgramFolder.h"
#include "core/ReportFileCheck.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "look/controls/ImageControl.h"
#include "look/controls/PictureButton.h"
#include "schedule/DateTimeText.h"
#include "schedule/LocalClock.h"
#include "schedule/NodeSearch.h"
#include "schedule/RuleCheck.h"
#include "schedule/RunTimeCalculation.h"
#include "schedule/ScheduleEditor.h"
#include "schedule/SchedulerValues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

#include <exception>
#include <fstream>
#include <utility>

namespace qm {

namespace fs = std::filesystem;

namespace {

// Factor between pixels and twips: button() multiplies pixel rectangles by it, and tree() divides
// a twip indent by it.
constexpr int kTwips = 15;

// A fixed-height label at a pixel place on the parent; callers keep the result only when they
// change it later.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 20);
    return e;
}

QTreeWidget* tree(QWidget* parent, const char* name, const QRect& place) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setGeometry(place);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(true);
    // 400 twips divided by 15 in integer division gives an indent of 26 pixels.
    t->setIndentation(400 / kTwips);
    return t;
}

// Node texts of a tree in the order they were added (roots with their children).
std::vector<QTreeWidgetItem*> nodesInOrder(QTreeWidget* t) {
    // Only two levels are walked, as deep as fill() builds; searchTrees is handed the texts in
    // this same order, and its hit index points back into this vector.
    std::vector<QTreeWidgetItem*> nodes;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = t->topLevelItem(i);
        nodes.push_back(root);
        for (int c = 0; c < root->childCount(); ++c) nodes.push_back(root->child(c));
    }
    return nodes;
}

// Adds one top-level item per root with its children under it, appending to whatever the tree
// already holds, so callers clear the tree first.
void fill(QTreeWidget* t, const std::vector<ScheduleTreeRoot>& roots) {
    // The same pictures as the schema trees' "CompRoot" and "book".
    static const QIcon rootPicture = browse::treePicture(kRootImage), childPicture = browse::treePicture(kChildImage);
    for (const ScheduleTreeRoot& root : roots) {
        auto* item = new QTreeWidgetItem(t, {QString::fromStdString(root.node.text)});
        // The node key is kept in UserRole; nodeClicked reads it back to find the schedule row.
        item->setData(0, Qt::UserRole, QString::fromStdString(root.node.key));
        item->setIcon(0, rootPicture);
        for (const ScheduleTreeNode& child : root.children) {
            auto* c = new QTreeWidgetItem(item, {QString::fromStdString(child.text)});
            c->setData(0, Qt::UserRole, QString::fromStdString(child.key));
            c->setIcon(0, childPicture);
        }
    }
}

// Log and report files may come from anywhere: UTF-8 when they are, else Latin-1.
QString decodeText(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Stateless, so no partial sequence carries over between calls; any invalid byte sets
    // hasError.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    // For example, the single byte 0xE9 is not valid UTF-8, so the whole text is read as Latin-1
    // and shows as é; text that decodes cleanly is returned as UTF-8.
    return utf8.hasError() ? QString::fromLatin1(view) : text;
}

}  // namespace

SchedulerWindow::SchedulerWindow(look::LookContext& look, SchedulerWindowServices services)
    : SkinnedWindow(look, "frm_Scheduler", "850x510", "Scheduler"),
      s_(std::move(services)),
      commands_(s_.db, s_.runs.log(), s_.ui) {
    WriteStepShapeLines(s_.log, "Form Scheduler");
    lblCaption().setText("BATCH SCHEDULER");
    // Each new window starts the shared search state with the plain caption, although the rest of
    // the state lives on between windows.
    s_.values.search.caption = kSearchCaption;

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setGeometry(8, 34, 834, 468);
    auto* first = new QWidget;
    auto* second = new QWidget;
    SSTab1->addTab(first, "Create and View Schedule");
    SSTab1->addTab(second, "Schedules Reports");

    ouSchedule = new ScheduleEditor(s_.engine, s_.clock, first);
    ouSchedule->move(5, 2);

    // The run-time list.
    caption(first, "Valid Date/Time", 572, 2, 100);
    txtDateTime = field(first, "txtDateTime", 672, 2, 150);
    caption(first, "Next              schedules", 572, 26, 150);
    Combo1 = new QComboBox(first);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    // Form_Load gives the combo the counts 0 to 9; being editable, it also takes a typed count,
    // which calculate passes on as text.
    Combo1->setGeometry(603, 25, 45, 22);
    // Right of "schedules": the blanks of that caption leave room for Combo1.
    button(first, "cmdCalculate", "Calculate Next Date==>", {702, 25, 124, 22}, &SchedulerWindow::cmdCalculate_Click);
    caption(first, "Next Scheduled Time", 572, 51, 125);
    txtNextSchedule = field(first, "txtNextSchedule", 700, 51, 122);
    lstFuture = new QListWidget(first);
    lstFuture->setObjectName("lstFuture");
    lstFuture->setGeometry(572, 74, 250, 70);

    // The trees and their search.
    for (QLabel* l : {caption(first, "UN-Processed Schedules ", 572, 148, 125),
                      caption(first, "Processed Schedules ", 699, 148, 125)}) {
        // The two tree captions are shrunk to 80 percent of their font size to fit the 125-pixel
        // width.
        QFont small = l->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        l->setFont(small);
    }
    tvwDorvane = tree(first, "tvwDorvane", {572, 168, 124, 186});
    tvwDorvane1 = tree(first, "tvwDorvane1", {699, 168, 124, 186});
    // Only the processed tree keeps the wrapper: selection on the right
    // button's release and drag feedback that moves nothing.
    moTree = new browse::cTreeView(this);
    moTree->HookCtrl(tvwDorvane1);
    moTree->setContextMenuMode(1);
    moTree->setDragEnabled(true);
    // Both trees go through one handler that tells them apart by pointer, so the processed tree
    // can disable Create.
    connect(tvwDorvane, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { nodeClicked(tvwDorvane, i); });
    connect(tvwDorvane1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { nodeClicked(tvwDorvane1, i); });
    Text1 = field(first, "Text1", 572, 358, 100);
    Text1->setText("TYPE HERE");
    // The search button is kept because search_Click reads its caption into the search state and
    // writes the updated caption back.
    BrisleButton1 = button(first, "BrisleButton1", kSearchCaption, {675, 358, 62, 22}, &SchedulerWindow::search_Click);
    button(first, "cmdPopulate", "Refresh All", {740, 358, 83, 22}, &SchedulerWindow::cmdPopulate_Click);
    mnu_RunSchedules =
        button(first, "mnu_RunSchedules", "Start Schedules", {572, 384, 124, 22}, &SchedulerWindow::mnu_RunSchedules_Click);
    mnu_stopSchedules = button(first, "mnu_stopSchedules", "Stop Schedules", {699, 384, 124, 22},
                               &SchedulerWindow::mnu_stopSchedules_Click);
    auto* frameTime = new QGroupBox("Current Time and Date", first);
    frameTime->setObjectName("FrameCurrentTime");
    frameTime->setGeometry(572, 406, 251, 34);
    lblCurrentTime = caption(frameTime, "Current Time", 8, 14, 110);
    lblCurrentTime->setObjectName("lblCurrentTime");
    lblCurrentDate = caption(frameTime, "Current Date", 130, 14, 110);
    lblCurrentDate->setObjectName("lblCurrentDate");

    // The schedule details.
    auto* details = new QGroupBox("Schedule Details", first);
    details->setGeometry(5, 305, 560, 135);
    lblElement = caption(details, "", 500, 0, 55);
    lblElement->setObjectName("lblElement");
    // The three arrays run in parallel: index i gives the object name, the label text and the
    // member that receives the edit.
    const char* names[] = {"txtName", "txtAddress", "txtTel", "txtEmail"};
    const char* labels[] = {"Name", "Address", "Tel", "Email"};
    QLineEdit** fields[] = {&txtName, &txtAddress, &txtTel, &txtEmail};
    for (int i = 0; i < 4; ++i) {
        // Rows are 22 pixels apart from y = 18, so Email lands at y = 84.
        caption(details, labels[i], 8, 18 + 22 * i, 50);
        *fields[i] = field(details, names[i], 60, 18 + 22 * i, 160);
    }
    caption(details, "Date/Time", 230, 18, 68);
    txtNextSchedule2 = field(details, "txtNextSchedule2", 300, 18, 142);
    caption(details, "Report  File", 230, 40, 68);
    FilenameRec = field(details, "FilenameRec", 300, 40, 142);
    button(details, "chooseFile", "Change", {445, 40, 50, 20}, &SchedulerWindow::chooseFile_Click);
    button(details, "BrisleButton4", "View", {498, 40, 55, 20}, &SchedulerWindow::ViewReport_Click);
    caption(details, "Visio  File", 230, 62, 68);
    VisioFile = field(details, "VisioFile", 300, 62, 142);
    button(details, "BrisleButton6", "View Visio File", {445, 62, 108, 20}, &SchedulerWindow::ViewVisioFile_Click);
    caption(details, "Processed", 230, 84, 68);
    // Index 0 is YES and index 1 is NO; LoadScheduleDetails and leaveShownRow rely on this order,
    // and cmdAdd_Click saves processed as the state of index 0.
    ProcessedOption[0] = new QRadioButton("YES", details);
    ProcessedOption[1] = new QRadioButton("NO", details);
    for (int i = 0; i < 2; ++i) {
        ProcessedOption[i]->setObjectName("ProcessedOption");
        ProcessedOption[i]->setGeometry(300 + 55 * i, 84, 50, 20);
    }
    // Kept so its caption can switch between Create and Update; cmdAdd_Click reads that caption to
    // choose between the two.
    cmdAdd = button(details, "cmdAdd", "Create", {8, 108, 80, 22}, &SchedulerWindow::cmdAdd_Click);
    button(details, "cmddelete", "Delete", {92, 108, 80, 22}, &SchedulerWindow::cmddelete_Click);
    // Kept so nodeClicked can enable it only for the processed tree.
    cmdView = button(details, "cmdView", "View Schema", {176, 108, 90, 22}, &SchedulerWindow::ViewVisioFile_Click);
    button(details, "BrisleButton7", "View Logs", {270, 108, 80, 22}, nullptr);

    // The second tab: three frames at one place; only the log frame shows
    // until a report is viewed, so their titles never overprint.
    const auto frame = [&](const char* name, const QString& title) {
        auto* g = new QGroupBox(title, second);
        g->setObjectName(name);
        g->setGeometry(5, 5, 815, 430);
        return g;
    };
    VisioFrame = frame("VisioFrame", "Visio File");
    auto* viewer = new QLabel(VisioFrame);
    viewer->setObjectName("Viewer1");
    viewer->setGeometry(8, 20, 800, 370);
    button(VisioFrame, "BrisleButton8", "View Lager Display", {8, 398, 130, 22}, nullptr);
    ReportFrame = frame("ReportFrame", "IDMS Report File");
    RichTextBox2 = new QTextEdit(ReportFrame);
    RichTextBox2->setObjectName("RichTextBox2");
    RichTextBox2->setReadOnly(true);
    RichTextBox2->setGeometry(8, 20, 800, 370);
    button(ReportFrame, "ViewinNotePad", "View in Notepad", {8, 398, 130, 22}, &SchedulerWindow::ViewinNotePad_Click);
    LogsFrame = frame("LogsFrame", "System Logs");
    RichTextBox1 = new QTextEdit(LogsFrame);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setGeometry(8, 20, 800, 370);
    button(LogsFrame, "ClearLogs", "Clear Logs", {8, 398, 120, 22}, &SchedulerWindow::ClearLogs_Click);
    button(LogsFrame, "ViewLogInNP", "View in Notepad", {132, 398, 120, 22}, &SchedulerWindow::ViewLogInNP_Click);
    button(LogsFrame, "BrisleButton5", "Refresh Logs File", {256, 398, 130, 22}, &SchedulerWindow::RefreshLogs_Click);
    VisioFrame->hide();
    ReportFrame->hide();

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // Twice a second, so the clock labels are never more than half a second behind.
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &SchedulerWindow::Timer2_Timer);
    Timer2->start();

    // Registered last, once every widget the notices touch exists.
    s_.runs.setListener(this);
}

SchedulerWindow::~SchedulerWindow() {
    // Cleared only when this window is still the listener, so a listener set elsewhere is left
    // alone.
    if (s_.runs.listener() == this) s_.runs.setListener(nullptr);
    // The wrapper lets go of its tree while the tree is still whole.
    delete moTree;
}

QLabel* SchedulerWindow::button(QWidget* page, const char* name, const QString& text, const QRect& pixels,
                                void (SchedulerWindow::*action)()) {
    // Each pixel value is multiplied by 15, so {702, 25, 124, 22} becomes {10530, 375, 1860, 330}
    // in twips.
    const QRect twips(pixels.x() * kTwips, pixels.y() * kTwips, pixels.width() * kTwips, pixels.height() * kTwips);
    look::PictureButton& b = addPictureButton(name, QString("Img") + name, text, twips);
    // Picture buttons sit on the window; these belong to a tab page.
    for (QWidget* w : {static_cast<QWidget*>(&b.picture()), static_cast<QWidget*>(&b.caption())}) {
        const QRect place = w->geometry();
        w->setParent(page);
        w->setGeometry(place);
        w->show();
    }
    // Raised so the caption draws over the picture in the new parent.
    b.caption().raise();
    // A null action leaves the button without a handler.
    if (action) {
        connect(&b, &look::PictureButton::clicked, this,
                [this, action, name] { runGuarded(s_.log, s_.ui, "frm_Scheduler", name, [this, action] { (this->*action)(); }); });
    }
    // The caption label is returned so callers can change its text or enabled state.
    return &b.caption();
}

void SchedulerWindow::Form_Load(QMdiArea& area) {
    // Each step is skipped when it fails; the rest of the load goes on.
    const auto step = [](const auto& run) {
        try {
            run();
        } catch (const std::exception&) {
        }
    };
    load(area);
    resizeTwips(12750, 7650);
    moveTwips(500, 500);
    step([&] {
        // A missing audit log leaves the log view empty and logViewFile_ unchanged.
        if (fs::exists(auditLog())) loadView(RichTextBox1, logViewFile_, auditLog());
    });
    txtDateTime->setText(QString::fromStdString(dateTimeText(s_.clock.now())));
    step([&] { cmdPopulate_Click(); });
    // Items 0 to 9 with index 3 selected, so the first calculation asks for 3 next times.
    for (int n = 0; n <= 9; ++n) Combo1->addItem(QString::number(n));
    Combo1->setCurrentIndex(3);
    // Quiet, so a rule refused at load shows no message.
    step([&] { calculate(true); });
    // Connected after the items are added; picking a count recalculates and reports problems.
    connect(Combo1, &QComboBox::activated, this, [this] { calculate(false); });
    // The runs are stopped on each load, and runsSwitched then sets Start and Stop to match their
    // state.
    s_.runs.stop();
    runsSwitched();
}

void SchedulerWindow::leaveShownRow() {
    // What the user typed stays: only the row's id and the mode go, since
    // the times calculated now are for new rows.
    lblElement->clear();
    // A new row starts as not processed.
    ProcessedOption[1]->setChecked(true);
    cmdAdd->setText("Create");
}

void SchedulerWindow::cmdCalculate_Click() { calculate(false); }

void SchedulerWindow::calculate(bool quiet) {
    // Any shown row is let go first, so saving after a calculation creates a new row rather than
    // updating the old one.
    leaveShownRow();
    // Times of an earlier rule are never left for Create: a refused or
    // failed calculation lists none.
    txtNextSchedule->clear();
    txtNextSchedule2->clear();
    lstFuture->clear();
    try {
        // The rule comes from the editor as XML; the start text and the count are passed as typed.
        const auto times = calculateRunTimes(s_.engine, ouSchedule->ScheduleXML_Save(), txtDateTime->text().toStdString(),
                                             Combo1->currentText().toStdString());
        // No times and no exception: the fields stay cleared and nothing is said, even when not
        // quiet.
        if (!times) return;
        txtNextSchedule->setText(QString::fromStdString(times->next));
        txtNextSchedule2->setText(QString::fromStdString(times->next));
        for (const std::string& t : times->future) lstFuture->addItem(QString::fromStdString(t));
        // The times found are kept; the end is reported only when the user asked.
        if (times->ended && !quiet) s_.ui.inform("The schedule has ended");
    } catch (const RuleRefused& e) {
        if (!quiet) s_.ui.inform(e.what());
    } catch (const std::exception& e) {
        if (!quiet) s_.ui.inform(std::string("The run times could not be calculated: ") + e.what());
    }
}

void SchedulerWindow::cmdAdd_Click() {
    // processed is true only when YES is checked.
    const ScheduleDetails d{txtName->text().toStdString(),     txtAddress->text().toStdString(),
                            txtTel->text().toStdString(),      txtEmail->text().toStdString(),
                            txtNextSchedule2->text().toStdString(), FilenameRec->text().toStdString(),
                            VisioFile->text().toStdString(),   ProcessedOption[0]->isChecked()};
    std::vector<std::string> future;
    for (int i = 0; i < lstFuture->count(); ++i) future.push_back(lstFuture->item(i)->text().toStdString());
    // Create or Update follows the button caption; the next time and the listed future times go
    // with the details, and the trees are rebuilt through the callback.
    const DetailField focus =
        commands_.save(cmdAdd->text() == "Create", d, txtNextSchedule->text().toStdString(), future,
                       lblElement->text().toStdString(), [this] { cmdPopulate_Click(); });
    // The returned field is where the user is sent to correct the input; any other value moves no
    // focus.
    if (focus == DetailField::Name) txtName->setFocus();
    if (focus == DetailField::Report) FilenameRec->setFocus();
    if (focus == DetailField::Tel) txtTel->setFocus();
}

void SchedulerWindow::cmddelete_Click() {
    // The shown row's id is taken as text from lblElement, which is empty when no row is shown.
    commands_.remove(lblElement->text().toStdString(), [this] { cmdPopulate_Click(); });
}

void SchedulerWindow::chooseFile_Click() {
    // With no dialog service the button does nothing; a cancelled dialog leaves the field as it
    // was.
    if (!s_.chooseReport) return;
    const auto file = s_.chooseReport();
    if (!file) return;
    // A file that fails IsValidReportFile is refused, and the field keeps its earlier path.
    if (!IsValidReportFile(*file)) {
        s_.ui.inform("Invalid IDMS Report File. Action terminated");
        return;
    }
    FilenameRec->setText(QString::fromStdString(*file));
}

void SchedulerWindow::LoadScheduleDetails(std::int64_t id) {
    const auto row = commands_.table().load(id);
    // A row that no longer exists leaves every field as it was.
    if (!row) return;
    const ScheduleDetails d = detailsOf(*row);
    // lblElement holds the shown row's id, which Update and Delete read back.
    lblElement->setText(QString::number(row->id));
    txtName->setText(QString::fromStdString(d.name));
    txtAddress->setText(QString::fromStdString(d.address));
    txtTel->setText(QString::fromStdString(d.tel));
    txtEmail->setText(QString::fromStdString(d.email));
    txtNextSchedule2->setText(QString::fromStdString(d.nextSchedule));
    FilenameRec->setText(QString::fromStdString(d.report));
    ProcessedOption[d.processed ? 0 : 1]->setChecked(true);
    VisioFile->setText(QString::fromStdString(d.visioFile));
}

void SchedulerWindow::nodeClicked(QTreeWidget* t, QTreeWidgetItem* item) {
    const bool processedTree = t == tvwDorvane1;
    // Create is disabled at once on the processed tree and enabled again only when the node's key
    // yields a schedule id, so a node whose key gives no id leaves it off.
    if (processedTree) cmdAdd->setEnabled(false);
    try {
        if (const auto id = scheduleIdFromNodeKey(item->data(0, Qt::UserRole).toString().toStdString())) {
            LoadScheduleDetails(*id);
            cmdAdd->setText("Update");
            cmdAdd->setEnabled(true);
        }
    } catch (const std::exception& e) {
        s_.ui.inform(std::string("The schedule could not be loaded: ") + e.what());
    }
    // View Schema is offered only for nodes of the processed tree.
    cmdView->setEnabled(processedTree);
}

void SchedulerWindow::cmdPopulate_Click() {
    // The busy scope, when the service gives one, is held until the function returns, covering the
    // rebuild.
    const auto busy = s_.busy ? s_.busy() : nullptr;
    try {
        PopulateScheduleTrees();
    } catch (const std::exception& e) {
        s_.ui.inform(std::string("The schedules could not be read: ") + e.what());
    }
}

void SchedulerWindow::PopulateScheduleTrees() {
    // A rebuild asked for during another one's yields runs after it.
    if (rebuilding_) {
        rebuildAgain_ = true;
        return;
    }
    rebuilding_ = true;
    // Resets rebuilding_ on every way out, including an exception from the table or the tree
    // build.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{rebuilding_};
    // Each pass reads the table afresh, so a rebuild asked for during the yield sees the rows as
    // they are then.
    do {
        rebuildAgain_ = false;
        tvwDorvane->clear();
        tvwDorvane1->clear();
        const std::vector<ScheduleRow> rows = commands_.table().allByName();
        if (s_.yield) s_.yield();
        const ScheduleTrees trees = buildScheduleTrees(rows, [] { return CreateGUID(); });
        fill(tvwDorvane, trees.pending);
        fill(tvwDorvane1, trees.processed);
        // After each rebuild the first pending root is selected when there is one.
        if (tvwDorvane->topLevelItemCount() > 0) tvwDorvane->setCurrentItem(tvwDorvane->topLevelItem(0));
    } while (rebuildAgain_);
}

void SchedulerWindow::search_Click() {
    SearchState& state = s_.values.search;
    // The caption carries search state between clicks: it is read before the search, and the
    // caption searchTrees leaves is shown afterwards.
    state.caption = BrisleButton1->text().toStdString();
    const auto texts = [](const std::vector<QTreeWidgetItem*>& nodes) {
        std::vector<std::string> out;
        for (const QTreeWidgetItem* n : nodes) out.push_back(n->text(0).toStdString());
        return out;
    };
    const auto pending = nodesInOrder(tvwDorvane), processed = nodesInOrder(tvwDorvane1);
    // The search state lives in SchedulerValues, so it carries on across windows in the same run.
    const SearchResult result = searchTrees(Text1->text().toStdString(), texts(pending), texts(processed), state);
    BrisleButton1->setText(QString::fromStdString(state.caption));
    if (!result.hit) {
        s_.ui.inform(result.message);
        return;
    }
    // tree 0 is the pending tree; any other value is the processed tree.
    QTreeWidget* t = result.hit->tree == 0 ? tvwDorvane : tvwDorvane1;
    // The hit index is 1-based: index 1 is the first root in that tree's nodesInOrder list, and
    // index 2 is its first child or the next root.
    QTreeWidgetItem* node = (result.hit->tree == 0 ? pending : processed)[result.hit->index - 1];
    t->setCurrentItem(node);
    // The found node is marked red, and the mark stays until the tree is rebuilt.
    node->setForeground(0, QColor(255, 0, 0));
    t->scrollToItem(node);
}

void SchedulerWindow::mnu_RunSchedules_Click() { s_.runs.start(); }

void SchedulerWindow::mnu_stopSchedules_Click() { s_.runs.stop(); }

void SchedulerWindow::runsSwitched() {
    // Start and Stop are always opposite, so only the action that changes the state can be
    // clicked.
    const bool started = s_.runs.started();
    mnu_RunSchedules->setEnabled(!started);
    mnu_stopSchedules->setEnabled(started);
}

void SchedulerWindow::imgClose_Click() { unload(); }

// With no runs started, closing is agreed without a question; the answer is kept in agreedToClose_
// for the close event that follows.
bool SchedulerWindow::agreeToClose() {
    agreedToClose_ = !s_.runs.started() ||
                     s_.ui.show(MessageBox{"Schedules are running. Exit Anyway?", kAppTitle, Buttons::YesNo,
                                           Icon::Question}) == Answer::Yes;
    return agreedToClose_;
}

void SchedulerWindow::closeEvent(QCloseEvent* event) {
    // While a close waits for a check, every further close request is ignored until checkEnded
    // unloads the window.
    if (closeWhenCheckEnds_) {
        event->ignore();
        return;
    }
    // A consent given earlier through agreeToClose or agreeWithoutAsking is used up here, and the
    // question is asked only without one; either way it is reset, so the next close asks again.
    const bool agreed = std::exchange(agreedToClose_, false) || agreeToClose();
    agreedToClose_ = false;
    if (!agreed) {
        event->ignore();
        return;
    }
    // Closing ends the runs. A job that is running goes on inside its own
    // yields, below this very call, so the window cannot wait for it here:
    // it stays, busy, and closes when the runs say the check has ended.
    s_.runs.stop();
    if (s_.runs.checking()) {
        closeWhenCheckEnds_ = true;
        event->ignore();
        // The busy scope is held in closeBusy_ until checkEnded releases it.
        if (s_.busy) closeBusy_ = s_.busy();
        return;
    }
    // Only a close that goes through stops the clock, releases the pop-up and stops listening to
    // the runs.
    Timer2->stop();
    if (s_.releaseRecordPopup) s_.releaseRecordPopup();
    s_.runs.setListener(nullptr);
    SkinnedWindow::closeEvent(event);
}

void SchedulerWindow::checkEnded() {
    // Nothing happens unless a close is waiting and the check has ended.
    if (!closeWhenCheckEnds_ || s_.runs.checking()) return;
    // Once the tick that ran the job has returned.
    QTimer::singleShot(0, this, [this] {
        // Two notices can queue two shots; the first clears the flag and unloads, and the second
        // returns here.
        if (!closeWhenCheckEnds_) return;
        closeWhenCheckEnds_ = false;
        closeBusy_.reset();
        unload();
    });
}

void SchedulerWindow::Timer2_Timer() {
    const QLocale locale;
    // Uses the locale's long time and short date formats, reading the system time rather than
    // s_.clock.
    lblCurrentTime->setText(locale.toString(QTime::currentTime(), QLocale::LongFormat));
    lblCurrentDate->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
}

fs::path SchedulerWindow::auditLog() const { return s_.folder.auditLogs() / "Logfile.txt"; }

bool SchedulerWindow::loadView(QTextEdit* view, QString& remembered, const fs::path& file) {
    std::string content;
    // When the file cannot be read, the view and the remembered path stay as they were and false
    // is returned.
    if (!readWholeFile(file, content)) return false;
    view->setPlainText(decodeText(content));
    // Only a successful load records the path that the View in Notepad buttons later open.
    remembered = QString::fromStdString(file.string());
    return true;
}

void SchedulerWindow::ClearLogs_Click() {
    RichTextBox1->clear();
    logViewFile_.clear();
    // A failure to create the folder is dropped, and the stream below then fails to open and
    // writes nothing.
    std::error_code ignored;
    fs::create_directories(auditLog().parent_path(), ignored);
    // The temporary stream opens the file with trunc and closes at once, leaving it empty or
    // creating it empty.
    std::ofstream(auditLog(), std::ios::trunc | std::ios::binary);
}

void SchedulerWindow::RefreshLogs_Click() {
    RichTextBox1->clear();
    logViewFile_.clear();
    // Cleared first, so a log that has gone away leaves an empty view and no remembered file.
    if (fs::exists(auditLog())) loadView(RichTextBox1, logViewFile_, auditLog());
}

void SchedulerWindow::ViewLogInNP_Click() {
    // Nothing opens until a log has been loaded, or when the service is missing.
    if (!logViewFile_.isEmpty() && s_.openWithProgram) s_.openWithProgram(logViewFile_.toStdString());
}

void SchedulerWindow::ViewinNotePad_Click() {
    if (!reportViewFile_.isEmpty() && s_.openWithProgram) s_.openWithProgram(reportViewFile_.toStdString());
}

void SchedulerWindow::ViewReport_Click() {
    const std::string path = FilenameRec->text().toStdString();
    // A missing file and an unreadable one give the same message.
    if (!FileExistsByDir(path) || !loadView(RichTextBox2, reportViewFile_, path)) {
        s_.ui.inform("IDMS Report File NOT Found:" + path);
        return;
    }
    // Afterwards only the report frame shows, and the second tab is brought to the front.
    VisioFrame->hide();
    LogsFrame->hide();
    ReportFrame->show();
    SSTab1->setCurrentIndex(1);
}

void SchedulerWindow::ViewVisioFile_Click() {
    // Both View Visio File and View Schema land here; the path is passed as typed, even when
    // empty.
    if (s_.showDrawing) s_.showDrawing(VisioFile->text().toStdString());
}

}  // namespace qm
