// The schema tree window, offscreen, over small schema databases.

#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/QtProgressWindowBars.h"
#include "browse/model/ProgressWindowBars.h"
#include "browse/model/TreeExpansion.h"
#include "browse/model/TreeNodeKey.h"
#include "browse/tree/TreeWindowMax.h"
#include "browse/widgets/TreeHover.h"
#include "browse/widgets/TreeSearchBox.h"
#include "browse/tree/TreeWindow.h"
#include "browse/tree/TreeExtraction.h"
#include "browse/model/TreeWindowDrawing.h"
#include "core/AppState.h"
#include "core/CountedProgress.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "draw/render/DrawingView.h"
#include "extract/ExtractionCommand.h"
#include "shell/ProgressWindow.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"
#include "look/controls/vbalProgressBar.h"

#include "BrowseWindowFixture.h"
#include "DenseSchema.h"
#include "RecordingBar.h"
#include "SampleDrawingFile.h"
#include "SchemaRows.h"
#include "ScriptedUi.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <fstream>

using namespace qm;
using namespace qm::browse;
using qm::test::addEntryRecord;
using qm::test::addRecord;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

namespace {

// Records its calls and the state of the tree window's bars at each.
class RecordingDrawing : public TreeWindowDrawing {
public:
    // Each drawing call is recorded here in order, with the path or the shown drawing added after
    // a colon.
    std::vector<std::string> calls;
    // Runs inside each drawing call, so a test can look at the window's bars and busy state while
    // the drawing is under way.
    std::function<void()> during;
    // When set, a call throws after it has been recorded and after during has run, so the window's
    // error path still leaves a record behind.
    bool fail = false;

    void DrawVisioDiagram() override { run("draw"); }
    void PrintShownDrawing(const std::string& path) override { run("print:" + path); }
    void EditView(const std::string& shown) override { run("edit:" + shown); }

private:
    void run(const std::string& what) {
        calls.push_back(what);
        if (during) during();
        if (fail) throw std::runtime_error("the drawing failed");
    }
};

// Stands in for the separate progress window. It records each show, hide and text call in order,
// and its counted bar is a RecordingBar.
class RecordingProgressWindow : public ProgressWindowBars {
public:
    test::RecordingBar counted;
    std::vector<std::string> calls;

    void setStatusVisible(bool v) override { calls.push_back(v ? "status+" : "status-"); }
    void setStatusText(const std::string& t) override { calls.push_back("text:" + t); }
    CountedBar& countedBar() override { return counted; }
    void setCountedVisible(bool v) override { calls.push_back(v ? "counted+" : "counted-"); }
};

class TreeWindowTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    // progressWindow and drawing must outlive the window, because open() passes their addresses
    // into its services.
    RecordingProgressWindow progressWindow;
    RecordingDrawing drawing;
    int enlarged = 0;
    // By default it counts the requests for the enlarged tree. The function is copied into the
    // services when open() runs, so a test that wants another one must replace it before open().
    std::function<void()> showEnlargedTree = [this] { ++enlarged; };
    TreeWindow* window = nullptr;

    // The window is built inside the fixture's MDI area, and presses on its tree are hooked for
    // the isolation checks under the form name frmTreeview.
    void open() {
        TreeWindowServices services{state,   program.folder(), db,       settings,          log, ui, busy(),
                                    popups,  &progressWindow,  &drawing, showEnlargedTree, {}};
        window = new TreeWindow(lookContext, std::move(services));
        window->Form_Load(*area);
        isolateOnPress(window->Tview(), window->treeModel(), "frmTreeview");
    }

    // EMPSCHM has the entry records EMPLOYEE, DEPARTMENT and OFFICE. DEPARTMENT and OFFICE each
    // own EMPLOYEE, EMPLOYEE owns three records, and EXPERTISE owns SKILL. INVSCHM has one entry
    // record, PART, with an empty member list.
    void sampleSchemas() {
        addEntryRecord(db, "EMPSCHM", "EMPLOYEE");
        addEntryRecord(db, "EMPSCHM", "DEPARTMENT");
        addEntryRecord(db, "EMPSCHM", "OFFICE");
        addRecord(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE");
        addRecord(db, "EMPSCHM", "EMPLOYEE", "COVERAGE,EMPOSITION,EXPERTISE");
        addRecord(db, "EMPSCHM", "COVERAGE", std::nullopt);
        addRecord(db, "EMPSCHM", "EMPOSITION", std::nullopt);
        addRecord(db, "EMPSCHM", "EXPERTISE", "SKILL");
        addRecord(db, "EMPSCHM", "SKILL", std::nullopt);
        addRecord(db, "EMPSCHM", "OFFICE", "EMPLOYEE");
        addEntryRecord(db, "INVSCHM", "PART");
        addRecord(db, "INVSCHM", "PART", "");
    }

    // Finds a child widget by object name. It is null when no such child exists, which the place
    // checks assert before use.
    QWidget* control(const char* name) const { return window->findChild<QWidget*>(name); }
    // Clicks four pixels in from the control's corner, which is inside even the smallest control.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton, {}, QPoint(4, 4)); }
    std::vector<std::string> keys() const {
        std::vector<std::string> all;
        for (std::int32_t i = 0; i < window->nodes().nodeCount(); ++i) all.push_back(window->nodes().nodeKey(i));
        return all;
    }
};

TEST_F(TreeWindowTest, OpensWithItsControlsInTheirPlaces) {
    open();
    EXPECT_EQ(window->objectName(), "frm_Treeview");
    EXPECT_EQ(window->Tag2(), "850x510");
    EXPECT_EQ(window->frame()->geometry(), QRect(33, 33, 850, 510));
    EXPECT_EQ(window->lblCaption().text(), "RECORDS TREEVIEW");

    const std::vector<std::pair<const char*, QRect>> places = {
        {"Text1", {16, 48, 73, 18}},         {"Tview", {16, 72, 364, 396}},
        {"LayoutTypes", {448, 48, 193, 21}}, {"Frame1", {384, 72, 441, 420}},
        {"vbalProgressBar1", {256, 104, 273, 17}}, {"vbalProgressBar3", {256, 136, 273, 17}},
        {"imgRefresh", {150, 48, 53, 21}},   {"Image2", {640, 48, 101, 21}},
    };
    for (const auto& [name, rect] : places) {
        ASSERT_NE(control(name), nullptr) << name;
        EXPECT_EQ(control(name)->geometry(), rect) << name;
    }
    EXPECT_EQ(control("DrawingControl2")->geometry(), QRect(16, 8, 409, 393));
    // The drawing control opens at half zoom.
    EXPECT_DOUBLE_EQ(window->DrawingControl2().zoom(), 0.5);
    EXPECT_FALSE(window->vbalProgressBar1().isVisible());
    EXPECT_FALSE(window->vbalProgressBar3().isVisible());
    // The loading bar already holds its caption while hidden.
    EXPECT_EQ(window->vbalProgressBar1().Text(), "Loading Shapes. Please wait..");
    EXPECT_EQ(control("Text1")->toolTip(), "Enter Record to Search");
    EXPECT_EQ(control("BrisleButton9")->toolTip(), "Click to Reload the Treev view");

    QStringList layouts;
    for (int i = 0; i < window->LayoutTypes().count(); ++i) layouts << window->LayoutTypes().itemText(i);
    EXPECT_EQ(layouts, QStringList({"-Default Layout-", "RadialDefault", "RadialRightAngle", "RadialSimpleVH",
                                    "TopToBottom", "LeftToRight", "CircularSimpleHV", "CircularDeep"}));
    EXPECT_EQ(window->LayoutTypes().currentIndex(), 0);
    EXPECT_TRUE(drawing.calls.empty());  // selecting the first layout while loading draws nothing

    QStringList paging;
    for (QLabel* label : window->findChildren<QLabel*>("cmdMove"))
        paging << QString::number(label->property("Index").toInt()) + label->text();
    EXPECT_EQ(paging, QStringList({"0HM", "1PUP", "2UP", "3DN", "4PDN", "5END"}));

    ASSERT_NE(window->moExtTree(), nullptr);
    EXPECT_EQ(busyDepth, 0);
    std::vector<std::string> formLoad;
    // Keeps only the Form_Initialize and Form_Load traces. Each is cut after its last " ---- ",
    // which is 6 characters, so "Form Treeview ---- Form_Load ---- DB check....." becomes "DB
    // check.....".
    for (const std::string& t : traces())
        if (t.rfind("Form Treeview ---- Form_Initialize ---- ", 0) == 0 || t.rfind("Form Treeview ---- Form_Load ---- ", 0) == 0)
            formLoad.push_back(t.substr(t.rfind(" ---- ") + 6));
    // The window's creation comes first.
    EXPECT_THAT(formLoad, ElementsAre("collect process strStepShapes", "done collecting process shapes",
                                      "entering.....", "call InitializeTreeview.....", "In InitializeTreeview.....",
                                      "Exiting InitializeTreeview.....", "Done InitializeTreeview.....",
                                      "LoadINISettings.....", "Done LoadINISettings.....", "DrawingControl2.....",
                                      "Done DrawingControl2.....", "DB check.....", "DB Found.....",
                                      "Done DB check.....", "vbalProgressBar1.....", "call getvisiolocation.....",
                                      "Completed without errors....."));
    EXPECT_THAT(traces(), IsSupersetOf({"Common module ---- getvisiolocation ---- visio location....."}));
}

TEST_F(TreeWindowTest, LoadSelectsTheFirstSchemaAndTracesItsSteps) {
    sampleSchemas();
    open();
    window->loadtreeform();

    QTreeView& tree = window->Tview();
    ASSERT_EQ(window->treeModel().rowCount(), 2);
    EXPECT_EQ(tree.currentIndex(), window->treeModel().index(0, 0));
    EXPECT_EQ(tree.currentIndex().data().toString(), "EMPSCHM");
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex()));
    // INVSCHM stays closed because PART has no members.
    EXPECT_FALSE(tree.isExpanded(window->treeModel().index(1, 0)));  // its entry record has no members
    // The last node made belongs to INVSCHM, so the schemas are loaded in order.
    EXPECT_EQ(schemaOfTreeNodeKey(window->nodes().nodeKey(window->nodes().nodeCount() - 1)), "INVSCHM");

    EXPECT_THAT(traces(), IsSupersetOf({"Treeview ---- loadtreeform ---- Entered form treeview.....",
                                        "Treeview ---- loadtreeform ---- frm_Treeview.process_Refresh....",
                                        "Treeview ---- loadtreeform ---- Done...."}));
    // busyCount counts each busy period, and here there are two.
    EXPECT_EQ(busyCount, 2);  // the load of the window, then the tree load
    EXPECT_TRUE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.frmToolTip().isVisible());
    EXPECT_FALSE(window->vbalProgressBar1().isVisible());
    EXPECT_FALSE(window->vbalProgressBar3().isVisible());
    // The status line of the progress window is shown first and hidden last.
    EXPECT_EQ(progressWindow.calls.front(), "status+");
    EXPECT_EQ(progressWindow.calls.back(), "status-");
    // The counted bar is reset for each schema, so its maximum is left at INVSCHM's single entry
    // record.
    EXPECT_EQ(window->vbalProgressBar3().Max(), 1);  // the last schema's one entry record
    // Hidden and empty, so the next run starts with nothing of this one.
    EXPECT_EQ(window->vbalProgressBar1().Text(), "");
    EXPECT_EQ(window->vbalProgressBar3().Value(), 0);
}

TEST_F(TreeWindowTest, LoadDrivesTheProgressWindowAndLeavesItsBarsHidden) {
    sampleSchemas();
    ProgressWindow background;
    background.open(*area);
    QtProgressWindowBars bars(background);
    open();
    window->setProgressWindow(&bars);
    std::vector<std::string> seen;
    // Records value/max each time the counted bar repaints while visible, so the run's progress
    // can be checked after it is done.
    QObject::connect(&background.countedBar(), &look::vbalProgressBar::CustomDraw, window, [&] {
        if (background.countedBar().isVisible())
            seen.push_back(std::to_string(background.countedBar().Value()) + "/" +
                           std::to_string(background.countedBar().Max()));
    });

    window->loadtreeform();

    // EMPSCHM's three entry records show as 1/3 through 3/3, and INVSCHM's one entry record shows
    // as 1/1.
    EXPECT_THAT(seen, IsSupersetOf({"1/3", "3/3", "1/1"}));
    EXPECT_FALSE(background.statusBar().isVisible());
    EXPECT_FALSE(background.countedBar().isVisible());
    EXPECT_EQ(background.statusBar().Text(), "") << "left empty for the next run";
}

TEST_F(TreeWindowTest, RefreshBuildsTheTreeAgainWithNewKeys) {
    sampleSchemas();
    open();
    window->loadtreeform();
    const std::vector<std::string> before = keys();
    // There are 11 nodes: EMPSCHM with its 3 entry records and their 5 members, plus INVSCHM and
    // PART. The records below those members are not made yet.
    ASSERT_EQ(before.size(), 11u);  // schemas, entry records and their members

    click("BrisleButton9");

    const std::vector<std::string> after = keys();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Every key differs after the refresh, while each node's text is still filled.
        EXPECT_NE(after[i], before[i]);
        EXPECT_EQ(window->nodes().nodeText(static_cast<std::int32_t>(i)).empty(), false);
    }
}

TEST_F(TreeWindowTest, ExpandAndCollapseReachEveryNode) {
    sampleSchemas();
    open();
    window->loadtreeform();
    SchemaTreeModel& model = window->treeModel();

    click("CollapseAll");
    for (std::int32_t i = 0; i < model.tree().size(); ++i)
        EXPECT_FALSE(window->Tview().isExpanded(model.indexOfNode(i)));
    // Expanding makes the rest of the tree: SKILL under the entry EMPLOYEE, and four records under
    // each of the two member EMPLOYEE nodes. That is 11 + 1 + 4 + 4 = 20 nodes.
    click("ExpandAll");
    EXPECT_EQ(model.tree().size(), 20);  // every node of the whole tree
    for (std::int32_t i = 0; i < model.tree().size(); ++i)
        if (model.tree().hasChildren(i)) {
            EXPECT_TRUE(window->Tview().isExpanded(model.indexOfNode(i)));
        }
    // The whole tree fits, so no stop message is left on the status bar.
    EXPECT_TRUE(mainWindow.statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(TreeWindowTest, ExpandOnADenseSchemaStopsAtItsLimitAndSaysSo) {
    test::addDenseSchema(db, "DENSE");
    open();
    window->loadtreeform();
    click("ExpandAll");
    std::int32_t rows = 0;
    // Counts the rows that show by walking indexBelow from the first row until it runs out.
    for (QModelIndex at = window->treeModel().index(0, 0); at.isValid(); at = window->Tview().indexBelow(at)) ++rows;
    // The expansion stops at or just under kExpandAllLimit rows and says so on the status bar.
    EXPECT_LE(rows, kExpandAllLimit);
    EXPECT_GT(rows, kExpandAllLimit - 10);
    EXPECT_THAT(mainWindow.statusBar()->currentMessage().toStdString(), HasSubstr("EXPAND stopped"));
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(TreeWindowTest, APressOnTheArrowOnlyOpensAndClosesAndAPressOnTheTextIsolatesOnce) {
    sampleSchemas();
    open();
    window->loadtreeform();
    window->frame()->show();
    QApplication::processEvents();
    SchemaTreeView& tree = window->Tview();
    SchemaTreeModel& model = window->treeModel();
    // EMPSCHM: DEPARTMENT (EMPLOYEE (...)), EMPLOYEE (COVERAGE, EMPOSITION, EXPERTISE (SKILL)),
    // OFFICE (EMPLOYEE (...)): five branches opened and closed by their arrows.
    const QModelIndex schema = model.index(0, 0);
    // EXPERTISE is the third child of EMPLOYEE, the schema's second entry record.
    const QModelIndex expertise = model.index(2, 0, model.index(1, 0, schema));
    ASSERT_EQ(expertise.data().toString(), "EXPERTISE");
    const auto arrowOf = [&](const QModelIndex& node) {
        const QRect cell = tree.visualRect(node);
        // The branch arrow is drawn in the indentation to the left of the cell, so half an
        // indentation left of the cell's edge lands on it.
        return QPoint(cell.left() - tree.indentation() / 2, cell.center().y());
    };
    const auto clickArrow = [&](const QModelIndex& node) {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, arrowOf(node));
    };
    clickArrow(expertise);  // closed at load: made and opened by its arrow
    EXPECT_TRUE(tree.isExpanded(expertise));
    EXPECT_EQ(model.rowCount(expertise), 1);  // SKILL
    // The five branches are DEPARTMENT's EMPLOYEE, DEPARTMENT, EMPLOYEE, OFFICE and EXPERTISE. Two
    // arrow clicks must toggle each one and then restore it.
    for (const QModelIndex& branch : {model.index(0, 0, model.index(0, 0, schema)), model.index(0, 0, schema),
                                      model.index(1, 0, schema), model.index(2, 0, schema), expertise}) {
        const bool was = tree.isExpanded(branch);
        clickArrow(branch);
        EXPECT_NE(tree.isExpanded(branch), was) << branch.data().toString().toStdString();
        clickArrow(branch);
        EXPECT_EQ(tree.isExpanded(branch), was) << branch.data().toString().toStdString();
    }
    const QRect cell = tree.visualRect(expertise);
    // A plain click at the far right of EXPERTISE's row, away from the arrow, must neither isolate
    // nor mark any node.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(tree.viewport()->width() - 4, cell.center().y()));
    EXPECT_EQ(isolationShown, 0);
    EXPECT_EQ(isolation, nullptr);
    for (std::int32_t i = 0; i < model.tree().size(); ++i) EXPECT_FALSE(model.tree()[i].red) << i;

    // Only a press on the node isolates it, marks it red and makes the isolation window active.
    press(tree, expertise);
    EXPECT_EQ(isolationShown, 1);
    EXPECT_TRUE(model.tree()[model.nodeOf(expertise)].red);
    ASSERT_NE(isolation, nullptr);
    EXPECT_EQ(isolation->branchModel().tree()[0].text, "EXPERTISE");
    EXPECT_EQ(area->activeSubWindow(), isolation->frame());
}

TEST_F(TreeWindowTest, ANodeTwentyFiveLevelsDownIsFoundWithItsTextAndAnswersHoverAndPress) {
    // A chain of 25 records, each owning the next and a record of its own beside it.
    std::string schema, message;
    // The test schema is extracted into the job database first, and the extraction's message
    // explains any failure.
    ASSERT_TRUE(extract::ExtractIntoJobDatabase(db, std::string(QM_TEST_DATA) + "/deepschm.text", schema, message))
        << message;
    // Pads the level to two digits: level(7) is "LEVEL-07-RECORD" and level(25) is
    // "LEVEL-25-RECORD".
    const auto level = [](int n) { return "LEVEL-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "-RECORD"; };
    open();
    window->loadtreeform();
    window->frame()->show();
    QApplication::processEvents();
    SchemaTreeView& tree = window->Tview();
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);

    auto& text1 = *static_cast<QLineEdit*>(control("Text1"));
    text1.setText("LEVEL-25");
    // Searching for LEVEL-25 must make the nodes along its path and make the found node current.
    window->searchBox().BrisleButton1_Click();
    QApplication::processEvents();
    const QModelIndex found = tree.currentIndex();
    ASSERT_EQ(found.data().toString(), QString::fromStdString(level(25)));

    // The view has scrolled sideways to the node: its picture and its whole text show.
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(tree.horizontalScrollBar()->value(), 0);
    const QRect cell = tree.visualRect(found);
    // The width hint covers the node's picture and its text, so the checks below ask that all of
    // it lies inside the viewport.
    const int content = tree.sizeHintForIndex(found).width();  // picture and text
    EXPECT_GE(cell.width(), content);                          // nothing of the text is cut
    EXPECT_GE(cell.left(), 0);
    EXPECT_LE(cell.left() + content, tree.viewport()->width());
    EXPECT_TRUE(tree.viewport()->rect().contains(onNode(tree, found)));

    // Hovering over the found node shows the record popup with its text. Pressing it opens an
    // isolation window rooted at it.
    QTest::mouseMove(tree.viewport(), onNode(tree, found));
    QTest::qWait(50);
    EXPECT_TRUE(popups.frmToolTip().isVisible());
    EXPECT_EQ(popups.frmToolTip().label("lblRecordname")->text(), found.data().toString());
    press(tree, found);
    EXPECT_EQ(isolationShown, 1);
    ASSERT_NE(isolation, nullptr);
    EXPECT_EQ(isolation->branchModel().tree()[0].text, level(25));

    // Back at the top, the view scrolls back to the schema's start.
    tree.setCurrentIndex(window->treeModel().index(0, 0));
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);
    // The scroll range follows what shows: none with the chain closed, all of it opened again.
    const QModelIndex first = window->treeModel().index(0, 0, window->treeModel().index(0, 0));
    ASSERT_EQ(first.data().toString(), QString::fromStdString(level(1)));
    // With the first level closed nothing sticks out sideways, so the horizontal range drops to
    // zero.
    tree.collapse(first);
    QApplication::processEvents();
    EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
    ASSERT_TRUE(expandInView(tree, {}));
    QApplication::processEvents();
    // LEVEL-25 sits 24 indents deeper than LEVEL-01, so once the chain is open the range must
    // exceed that depth less the viewport width.
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 24 * tree.indentation() - tree.viewport()->width());
}

TEST_F(TreeWindowTest, TheEnlargedTreesHoverAnswersOnlyItsOwnTree) {
    sampleSchemas();
    QPointer<TreeWindowMax> enlargedWindow;
    // Replaced before open() so the services carry it, and the Max button then opens the real
    // enlarged window.
    showEnlargedTree = [&] {
        TreeWindowMax::showIn(enlargedWindow, *area, lookContext,
                              {state, program.folder(), db, settings, log, ui, busy(), popups, {}});
    };
    open();
    window->loadtreeform();
    window->frame()->show();
    click("Max");
    ASSERT_FALSE(enlargedWindow.isNull());
    QApplication::processEvents();

    SchemaTreeView& big = enlargedWindow->Tview();
    const SchemaTreeModel& model = enlargedWindow->treeModel();
    // Hovering over the schema's first and third child in the enlarged tree must keep that window
    // active and show each node's text in the popup.
    for (const QModelIndex& node : {model.index(0, 0, model.index(0, 0)), model.index(2, 0, model.index(0, 0))}) {
        QTest::mouseMove(big.viewport(), onNode(big, node));
        QTest::qWait(50);  // on a real display the pointer's move arrives from the server
        EXPECT_EQ(area->activeSubWindow(), enlargedWindow->frame());
        EXPECT_EQ(popups.frmToolTip().label("lblRecordname")->text(), node.data().toString());
    }
    // The small window's hover saw none of these moves.
    EXPECT_EQ(window->hover()->LastHoverText(), "");
}

TEST_F(TreeWindowTest, PagingButtonsScrollTheTreeAndGiveItTheFocus) {
    // BIG gets 60 entry records, R100 to R159. Node n is R(99+n), so node 60 is R159 and node 1 is
    // R100.
    for (int i = 0; i < 60; ++i) addEntryRecord(db, "BIG", "R" + std::to_string(100 + i));
    open();
    window->loadtreeform();
    window->Tview().expandAll();
    QTreeView& tree = window->Tview();

    QLabel* end = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>("cmdMove"))
        if (label->property("Index").toInt() == 5) end = label;
    ASSERT_NE(end, nullptr);
    control("Text1")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control("Text1"));
    // The END label must scroll so that R159 shows and R100 does not, and it must move the focus
    // from Text1 to the tree.
    QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(4, 4));
    const QModelIndex last = window->treeModel().indexOfNode(60);
    ASSERT_EQ(last.data().toString(), "R159");
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualRect(last)));
    EXPECT_FALSE(tree.viewport()->rect().contains(tree.visualRect(window->treeModel().indexOfNode(1))));
    EXPECT_EQ(QApplication::focusWidget(), &tree);

    // Index 0, the HM label, brings the schema row back to the top of the view.
    window->cmdMove_Click(0);
    EXPECT_EQ(tree.indexAt(QPoint(1, 1)).data().toString(), "BIG");
}

TEST_F(TreeWindowTest, AMissingDatabaseIsToldAndLeavesExpandAndCollapseIdle) {
    db.close();
    std::filesystem::remove(program.folder().database());
    open();

    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Please locate and extract IDMS Report File.");
    // The missing database is told with no icon.
    EXPECT_EQ(ui.boxes()[0].icon, Icon::None);
    EXPECT_EQ(window->moExtTree(), nullptr);
    EXPECT_THAT(traces(), IsSupersetOf({"Form Treeview ---- Form_Load ---- DB missing....."}));
    EXPECT_EQ(busyDepth, 0);
    // Expand and collapse must not fail when no tree was built.
    click("ExpandAll");
    click("CollapseAll");
    EXPECT_EQ(window->treeModel().rowCount(), 0);
}

TEST_F(TreeWindowTest, DrawDiagramShowsTheBarsOnlyWhileItDraws) {
    open();
    std::vector<bool> shown;
    // Captures, during the draw, whether both bars show and a busy period is open.
    drawing.during = [&] {
        shown = {window->vbalProgressBar1().isVisible(), window->vbalProgressBar3().isVisible(), busyDepth > 0};
    };
    click("BrisleButton4");
    EXPECT_THAT(drawing.calls, ElementsAre("draw"));
    EXPECT_THAT(shown, ElementsAre(true, true, true));
    // Drawing the diagram turns on single-page mode.
    EXPECT_TRUE(state.SinglePageMode);
    EXPECT_FALSE(window->vbalProgressBar1().isVisible());

    // A layout choice draws again; a failure is told and the bars still go.
    drawing.fail = true;
    // Setting the index does not emit activated, so the test emits it as a user's choice of layout
    // would.
    window->LayoutTypes().setCurrentIndex(4);
    emit window->LayoutTypes().activated(4);
    EXPECT_THAT(drawing.calls, ElementsAre("draw", "draw"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    // The failure is written to the error log under BrisleButton4_Click together with the thrown
    // message.
    EXPECT_THAT(test::readFile(log.errorLogPath()), HasSubstr("BrisleButton4_Click ---- the drawing failed"));
    EXPECT_FALSE(window->vbalProgressBar1().isVisible());
    EXPECT_FALSE(window->vbalProgressBar3().isVisible());
    EXPECT_EQ(busyDepth, 0);

    // Cleared so the failing flag does not carry into any later use of drawing.
    drawing.fail = false;
}

TEST_F(TreeWindowTest, EditViewOpensTheShownDrawingAndIsOffWithoutOne) {
    open();
    // With no drawing shown, the edit button is off and a click on it calls nothing.
    EXPECT_FALSE(window->editViewButton().isEnabled());
    click("Label1");
    EXPECT_TRUE(drawing.calls.empty());

    const std::string file = test::writeSampleDrawing(program.root() / "EMPSCHM.vsdx").string();
    window->setDrawingSource(file);
    EXPECT_TRUE(window->editViewButton().isEnabled());
    click("Label1");
    EXPECT_THAT(drawing.calls, ElementsAre("edit:" + file));

    // A file that is not a drawing shows nothing, so there is nothing to view.
    const std::string other = (program.root() / "other.vsdx").string();
    // A file holding plain text is not a drawing, so setting it turns the edit button off again.
    std::ofstream(other) << "not a drawing";
    window->setDrawingSource(other);
    EXPECT_FALSE(window->editViewButton().isEnabled());
}

TEST_F(TreeWindowTest, PrintNeedsAShownDrawingThatExists) {
    open();
    // An empty source, a blank source and a path to no file are each refused with the same box,
    // and nothing is printed.
    for (const std::string& source : std::vector<std::string>{"", "   ", (program.root() / "gone.vsdx").string()}) {
        window->setDrawingSource(source);
        click("BrisleButton6");
    }
    ASSERT_EQ(ui.boxes().size(), 3u);
    for (const auto& box : ui.boxes()) EXPECT_EQ(box.text, "You must select and Draw a record diagram then PRINT it");
    EXPECT_TRUE(drawing.calls.empty());

    const std::string file = (program.root() / "EMPSCHM.vsdx").string();
    // Here a file with plain-text contents that exists is printed with its path.
    std::ofstream(file) << "drawing";
    window->setDrawingSource(file);
    click("BrisleButton6");
    EXPECT_THAT(drawing.calls, ElementsAre("print:" + file));
}

TEST_F(TreeWindowTest, CountedProgressRunsOnTheCountedBar) {
    open();
    // One step of four gives the value 1 and the text "25% ".
    window->ResetProgress(4);
    window->StepProgress(1);
    EXPECT_EQ(window->vbalProgressBar3().Value(), 1);
    EXPECT_EQ(window->vbalProgressBar3().Text(), "25% ");
    // With a tag that is not a number, the next step throws nothing out of StepProgress and the
    // value stays at 1.
    window->vbalProgressBar3().setTag("not a number");
    window->StepProgress(1);  // ends quietly
    EXPECT_EQ(window->vbalProgressBar3().Value(), 1);
}

TEST_F(TreeWindowTest, ClosingUnloadsBothPopupsEvenWhenNeverShown) {
    open();
    ASSERT_FALSE(popups.isToolTip2Loaded());
    // Closing unloads the second popup too, although it was never shown.
    window->unload();
    QApplication::processEvents();
    EXPECT_FALSE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.isToolTip2Loaded());
}

TEST_F(TreeWindowTest, Screenshot) {
    sampleSchemas();
    open();
    window->loadtreeform();
    // Node 8 is selected, nodes 8 and 10 are marked red, and the loading bar shows a caption so
    // that the screenshot shows each state.
    window->Tview().setCurrentIndex(window->treeModel().indexOfNode(8));
    window->nodes().markNodeRed(8);
    window->nodes().markNodeRed(10);
    window->vbalProgressBar1().setText("Loading... EMPLOYEE Please wait...");
    window->vbalProgressBar1().show();
    QApplication::processEvents();
    const QString folder = QM_SCREENSHOT_DIR;
    QDir().mkpath(folder);
    const QImage shot = window->grab().toImage();
    // The picture has the window's own size of 850 by 510.
    EXPECT_EQ(shot.size(), QSize(850, 510));
    EXPECT_TRUE(shot.save(folder + "/tree-window.png"));
}

}  // namespace

TEST_F(TreeWindowTest, ExtractionProgressIsHeldBackButItsLastValuesAreShown) {
    open();
    {
        // The host lives in its own block, so that its end, not a timer, is what shows the last
        // held caption checked after the block.
        TreeExtraction host(*window, [] {}, [] {});
        extract::ExtractionProgress& progress = host.progress();
        progress.showText("Collecting");
        EXPECT_EQ(window->vbalProgressBar1().Text(), "Collecting") << "the first caption shows at once";
        // 5000 steps, each with a new caption, test that painting is held back while the counted
        // value still reaches the end.
        progress.reset(5000);
        for (int i = 1; i <= 5000; ++i) {
            progress.step();
            progress.showText("Extracting Record: R" + std::to_string(i));
        }
        // Far fewer paints than steps, yet the bar ends full.
        EXPECT_EQ(window->vbalProgressBar3().Value(), 5000);
        progress.showText("Indexing");
        // "Index" comes within the interval after "Indexing", so it is held rather than shown.
        progress.showText("Index");
        EXPECT_NE(window->vbalProgressBar1().Text(), "Index") << "held back within the interval";
        // The held caption shows from the event loop once the interval has passed.
        QTest::qWait(2 * TreeExtraction::kBarIntervalMs + 20);
        EXPECT_EQ(window->vbalProgressBar1().Text(), "Index");
        progress.showText("Last");
        // This caption is held when the block ends, and ending the host must still show it.
        progress.showText("Last but held");
    }
    EXPECT_EQ(window->vbalProgressBar1().Text(), "Last but held") << "the end of the run shows what was held";
}
