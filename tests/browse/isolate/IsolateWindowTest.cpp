// The record isolation window, filled by presses on a schema tree, offscreen.

#include "browse/isolate/IsolateWindow.h"
#include "browse/model/IsolateWindowDrawing.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/isolate/TreeNodeIsolation.h"
#include "browse/model/TreeNodeKey.h"
#include "browse/widgets/TreeHover.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "draw/render/DrawingView.h"
#include "core/AppState.h"

#include "BrowseWindowFixture.h"
#include "RecordRows.h"
#include "SampleDrawingFile.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTreeView>

#include <fstream>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

// Records each drawing, print and edit request as one text line in calls, so the tests can compare
// the order and arguments the window passed. The last drawing request is also kept, so a test can
// drive its status and show callbacks after the run returns.
class RecordingDrawing : public IsolateWindowDrawing {
public:
    std::vector<std::string> calls;
    IsolatedDrawing last;
    // What the run does with the window while it runs.
    std::function<void(const IsolatedDrawing&)> during;
    // during runs before the call is recorded, so code inside during never sees this draw in
    // calls. The line joins record, schema and layout style, and adds "/all" for a whole schema.
    // For example, record EMPSCHM, schema EMPSCHM, style 4 and wholeSchema give
    // "draw:EMPSCHM/EMPSCHM/4/all".
    void ProcessSingle(const IsolatedDrawing& request) override {
        last = request;
        if (during) during(request);
        calls.push_back("draw:" + request.record + "/" + request.schema + "/" + std::to_string(request.layoutStyle) +
                        (request.wholeSchema ? "/all" : ""));
    }
    void PrintShownDrawing(const std::string& path) override { calls.push_back("print:" + path); }
    void EditView(const std::string& shown) override { calls.push_back("edit:" + shown); }
};

// Each test gets a shown tree of one schema, two record rows, one element, a drawing folder, and a
// window that opens when a tree row is pressed.
class IsolateWindowTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    RecordingDrawing drawing;
    SchemaTreeModel model;
    QTreeView tree;
    // A reference to the fixture's pointer, not a copy, so it always names whatever isolation
    // window the latest press left there.
    IsolateWindow*& window = isolation;
    cTreeView wrapper;  // keeps right-button presses to itself, as in the tree window
    // Drawings are looked up under this folder as <schema>/<record>.vsdx. drawingFile writes files
    // to that place, and the constructor saves it with a trailing slash.
    std::filesystem::path drawings = program.root() / "visio files";

    // The nodes are added in pre-order, so the tests' node numbers are 0 EMPSCHM, 1 EMPLOYEE, 2
    // SKILL, 3 COVERAGE, 4 OFFICE and 5 the second EMPLOYEE.
    IsolateWindowTest() {
        // EMPSCHM: EMPLOYEE (SKILL, COVERAGE), OFFICE (EMPLOYEE)
        SchemaTree t;
        // guid counts up across the adds, so each node gets its own key: 31 zeros and then 1, 2
        // and so on.
        int guid = 0;
        const auto add = [&](std::int32_t parent, TreeNodeKind kind, const char* text) {
            return t.add(parent, kind, text, makeTreeNodeKey("EMPSCHM", std::string(31, '0') + std::to_string(++guid)));
        };
        const std::int32_t schema = add(SchemaTree::kNone, TreeNodeKind::Schema, "EMPSCHM");
        const std::int32_t employee = add(schema, TreeNodeKind::EntryRecord, "EMPLOYEE");
        add(employee, TreeNodeKind::MemberRecord, "SKILL");
        add(employee, TreeNodeKind::MemberRecord, "COVERAGE");
        const std::int32_t office = add(schema, TreeNodeKind::EntryRecord, "OFFICE");
        add(office, TreeNodeKind::MemberRecord, "EMPLOYEE");
        model.setTree(std::move(t));
        tree.setModel(&model);
        // The tree is expanded, shown and waited on until exposed, so every row has a place on
        // screen that press() can hit.
        tree.expandAll();
        tree.resize(300, 300);
        tree.show();
        wrapper.HookCtrl(&tree);
        wrapper.setContextMenuMode(1);
        (void)QTest::qWaitForWindowExposed(&tree);

        // Only EMPLOYEE (1001) and SKILL (1002) have record rows, and only EMPLOYEE has an
        // element. The tests rely on COVERAGE and OFFICE having none.
        test::addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "1001"});
        test::addRecordRow(db, {"EMPSCHM", "SKILL", "1002"});
        test::addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", "DISPLAY");
        std::filesystem::create_directories(drawings / "EMPSCHM");
        settings.savevisiolocation(drawings.string() + "/");

        // Set before the press hook is installed, so the window a press creates draws through the
        // recording drawing. "frmTreeview" is the name that the tree's failures are logged under.
        isolationDrawing = &drawing;
        isolateOnPress(tree, model, "frmTreeview");
    }

    // The file only has to exist at the looked-up path; its content is not a drawing. Returns the
    // path so a test can compare it with drawingSource().
    std::string drawingFile(const std::string& name) {
        const std::filesystem::path path = drawings / "EMPSCHM" / (name + ".vsdx");
        std::ofstream(path) << "not a drawing";
        return path.string();
    }
    QModelIndex node(std::int32_t n) const { return model.indexOfNode(n); }
    // The branch as depth and text, in pre-order.
    std::vector<std::string> branch() const {
        std::vector<std::string> lines;
        const SchemaTree& b = window->branchModel().tree();
        for (std::int32_t i = 0; i < b.size(); ++i) lines.push_back(std::to_string(b.depth(i)) + b[i].text);
        return lines;
    }
};

// A left press on EMPLOYEE opens the window, sets the current schema, marks the pressed node red,
// copies its branch expanded and selected, fills both grids, and finds EMPLOYEE.vsdx.
TEST_F(IsolateWindowTest, APressOnARecordIsolatesItsBranch) {
    const std::string file = drawingFile("EMPLOYEE");
    press(tree, node(1));

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frm_IsolateView");
    EXPECT_EQ(window->lblCaption().text(), "RECORDS LEVEL ISOLATION");
    EXPECT_EQ(isolationShown, 1);  // the press is the click: it runs once
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    EXPECT_EQ(window->IsolatedSchemaName(), "EMPSCHM");
    EXPECT_TRUE(model.tree()[1].red);
    EXPECT_THAT(branch(), ElementsAre("1EMPLOYEE", "2SKILL", "2COVERAGE"));
    EXPECT_TRUE(window->Tviewrec().isExpanded(window->branchModel().indexOfNode(0)));
    EXPECT_EQ(window->Tviewrec().currentIndex(), window->branchModel().indexOfNode(0));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");
    // Grid cells hold their text after a leading space, so the id 1001 reads " 1001".
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1001");
    EXPECT_EQ(window->FlxGrid2().item(0, 1)->text(), " EMP-ID");
    EXPECT_EQ(window->FlxGrid2().rowCount(), 31);
    EXPECT_EQ(window->drawingSource(), file);
    EXPECT_EQ(busyDepth, 0);

    // Another node, with the right button: no drawing there.
    press(tree, node(4), Qt::RightButton);
    // The new branch replaces the old one rather than being added after it. OFFICE has no drawing
    // file, so the source is cleared.
    EXPECT_THAT(branch(), ElementsAre("1OFFICE", "2EMPLOYEE"));
    EXPECT_EQ(window->drawingSource(), "");
    EXPECT_TRUE(model.tree()[1].red);  // earlier marks stay
    EXPECT_EQ(isolationShown, 2);
}

// Pressing the schema node copies the whole tree of six nodes and picks the drawing named after
// the schema.
TEST_F(IsolateWindowTest, APressOnTheSchemaIsolatesTheWholeSchemaWithItsDrawing) {
    const std::string file = drawingFile("EMPSCHM");
    press(tree, node(0));
    EXPECT_EQ(window->branchModel().tree().size(), 6);
    EXPECT_EQ(window->drawingSource(), file);
    EXPECT_EQ(window->FlxGrid().rowCount(), 1);  // no record of that name

    // The chosen layout index is passed on as the layout style. A whole-schema run names the
    // schema as both record and schema.
    window->LayoutTypes().setCurrentIndex(4);
    window->LayoutTypes_Click();
    EXPECT_THAT(drawing.calls, ElementsAre("draw:EMPSCHM/EMPSCHM/4/all"));
    // A status sent through the request shows in Label1, and showing an empty path clears the
    // drawing source.
    drawing.last.status("Done..");
    drawing.last.show("");
    EXPECT_EQ(window->Label1().text(), "Done..");
    EXPECT_EQ(window->drawingSource(), "");
}

// After a branch is isolated, presses inside the branch change the record shown, the grids and the
// drawing. A press on the root of the branch is ignored only while that root is already shown.
TEST_F(IsolateWindowTest, ClicksInTheBranchMoveTheGridsAndTheDrawing) {
    press(tree, node(1));
    const std::string skill = drawingFile("SKILL");
    QTreeView& branchView = window->Tviewrec();
    // The window frame must be shown and events processed before its branch rows have places that
    // press() can hit.
    window->frame()->show();
    QApplication::processEvents();

    window->Tviewrec_NodeClick(0);  // the isolated root: nothing
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");

    // A press in the branch marks that branch node red in the branch's own tree.
    press(branchView, window->branchModel().indexOfNode(1));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: SKILL");
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1002");
    EXPECT_TRUE(window->branchModel().tree()[1].red);
    EXPECT_EQ(window->drawingSource(), skill);

    window->Tviewrec_NodeClick(2);  // COVERAGE: no record row, no drawing
    // With no record row the label keeps the previous record, while the grid drops to one row and
    // the drawing is cleared.
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: SKILL");
    EXPECT_EQ(window->FlxGrid().rowCount(), 1);
    EXPECT_EQ(window->drawingSource(), "");

    // The root, once another record is shown, is shown again.
    press(branchView, window->branchModel().indexOfNode(0));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1001");
    EXPECT_EQ(busyDepth, 0);
}

// A record that shares its schema's name must be treated as a record, both on click and in the
// hover pop-up.
TEST_F(IsolateWindowTest, ARecordNamedLikeItsSchemaIsARecordAndTheBranchHoverShowsIt) {
    // EMPSCHM: OFFICE (EMPSCHM (SKILL))
    SchemaTree t;
    const auto key = [](int n) { return makeTreeNodeKey("EMPSCHM", std::string(31, '0') + std::to_string(n)); };
    const std::int32_t schema = t.add(SchemaTree::kNone, TreeNodeKind::Schema, "EMPSCHM", key(1));
    const std::int32_t office = t.add(schema, TreeNodeKind::EntryRecord, "OFFICE", key(2));
    const std::int32_t named = t.add(office, TreeNodeKind::MemberRecord, "EMPSCHM", key(3));
    t.add(named, TreeNodeKind::MemberRecord, "SKILL", key(4));
    // Replaces the fixture's tree in the same model. It must be expanded again so that its rows
    // can be pressed.
    model.setTree(std::move(t));
    tree.expandAll();
    test::addRecordRow(db, {"EMPSCHM", "EMPSCHM", "1009"});
    db.execute("INSERT INTO schema_details VALUES ('EMPSCHM', '17.0', '100', '01/02/2024')");
    // Node 1 is OFFICE, so the branch numbers are 0 OFFICE, 1 the EMPSCHM record and 2 SKILL.
    press(tree, node(1));
    window->frame()->show();
    QApplication::processEvents();
    SchemaTreeView& branchView = window->Tviewrec();

    press(branchView, window->branchModel().indexOfNode(1));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPSCHM");
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1009");

    // Its hover: the record pop-up, from the isolated schema, placed 5000
    // twips across and 100 down from the pointer.
    const QPoint at = pointOf(branchView, window->branchModel().indexOfNode(1));
    // The current schema is changed first. The hover still finds record 1009, which shows the
    // lookup uses the isolated schema and not the current one.
    state.CurrentSchemaName = "OTHER";
    window->hover().Tview_MouseMove(Qt::NoButton, at);
    PopupWindow& record = popups.frmToolTip();
    ASSERT_TRUE(record.isVisible());
    EXPECT_FALSE(popups.frmToolTip2().isVisible());
    EXPECT_EQ(record.label("lblRecordname")->text(), "EMPSCHM");
    EXPECT_EQ(record.label("lbltableid")->text(), "1009");
    // Pointer pixels are turned into twips at 15 each, added to Left()/Top(), offset, and rounded
    // to the nearest multiple of 15. For example, Left 0 and x 20 give 300 + 5000 = 5300, and
    // (5300 + 7) / 15 * 15 = 5295.
    EXPECT_EQ(record.placeTwips(), QPoint((window->Left() + at.x() * 15 + 5000 + 7) / 15 * 15,
                                          (window->Top() + at.y() * 15 + 100 + 7) / 15 * 15));
    EXPECT_EQ(state.CurrentSchemaName, "OTHER");  // the branch's hover leaves it

    // The schema node of an isolated schema shows the schema pop-up.
    press(tree, node(0));
    window->hover().Tview_MouseMove(Qt::NoButton, pointOf(branchView, window->branchModel().indexOfNode(0)));
    EXPECT_FALSE(record.isVisible());
    ASSERT_TRUE(popups.frmToolTip2().isVisible());
    EXPECT_EQ(popups.frmToolTip2().label("lblRecordname")->text(), "Schema Name: EMPSCHM");
}

// Dropping the settings table makes the next clicks fail. Each failure gives its own error box and
// log line, named after the window and handler that failed, and releases the busy hold.
TEST_F(IsolateWindowTest, FailingClicksAreLoggedAndShownAndTheWindowsStay) {
    press(tree, node(1));
    db.execute("DROP TABLE ApplicationSetting");

    press(window->Tviewrec(), window->branchModel().indexOfNode(1));
    // This failure comes from the main tree's handler and is logged under the name given to
    // isolateOnPress.
    press(tree, node(4));
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    ASSERT_EQ(errorLines().size(), 2u);
    EXPECT_THAT(errorLines()[0], ::testing::HasSubstr("frm_IsolateView ---- Tviewrec_NodeClick ---- "));
    EXPECT_THAT(errorLines()[1], ::testing::HasSubstr("frmTreeview ---- Tview_NodeClick ---- "));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");
    EXPECT_EQ(busyDepth, 0);
}

// EMPLOYEE.vsdx is a real sample drawing here, so "before" can be shown again once a run ends.
// Each pass previews a drawing from the run's folder; only the second pass saves one.
TEST_F(IsolateWindowTest, ARunThatSavesNothingLeavesTheDrawingShownBeforeItsPreviews) {
    const std::string before = test::writeSampleDrawing(drawings / "EMPSCHM" / "EMPLOYEE.vsdx").string();
    press(tree, node(1));
    ASSERT_EQ(window->drawingSource(), before);
    const std::filesystem::path runFolder = program.root() / "Temp" / "run";
    const std::string preview = test::writeSampleDrawing(runFolder / "3.5.vsdx").string();
    const std::string saved = test::writeSampleDrawing(program.root() / "saved.vsdx").string();
    for (bool saves : {false, true}) {
        // Rewritten on each pass because the previous pass's during removed the whole run folder.
        test::writeSampleDrawing(preview);
        drawing.during = [&](const IsolatedDrawing& request) {
            request.preview(preview);
            // The preview reaches the window through the event loop. qWaitFor keeps processing
            // events for up to 10 s until it appears.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->drawingSource() == preview; }, 10000));
            if (saves) request.show(saved);
            std::filesystem::remove_all(runFolder);  // the run's folder goes at its end
        };
        // The run happens inside this call: ProcessSingle calls during before returning.
        window->LayoutTypes_Click();
        // A run that shows nothing goes back to the drawing shown before its previews, while a run
        // that shows a file keeps that file. In both cases a drawing stays loaded and edit view
        // stays enabled.
        EXPECT_EQ(window->drawingSource(), saves ? saved : before) << saves;
        EXPECT_TRUE(window->DrawingControl2().hasDrawing()) << saves;
        EXPECT_TRUE(window->editViewButton().isEnabled()) << saves;
    }
}

// Node 2 is SKILL, which has no drawing file at the time it is pressed.
TEST_F(IsolateWindowTest, PrintAndEditViewNeedADrawingAndLoadingChoosesNoLayout) {
    press(tree, node(2));
    EXPECT_TRUE(drawing.calls.empty());  // the load's layout selection draws nothing
    EXPECT_FALSE(window->editViewButton().isEnabled());
    // With no drawing, print shows a message and edit view shows none. Neither reaches the
    // drawing.
    window->BrisleButton3_Click();
    window->BrisleButton7_Click();
    EXPECT_THAT(ui.texts(), ElementsAre("You must Draw visio diagram then PRINT it"));
    EXPECT_TRUE(drawing.calls.empty());

    const std::string file = test::writeSampleDrawing(drawings / "EMPSCHM" / "SKILL.vsdx").string();
    // Setting a source enables edit view, and print and edit then pass that path on. Clearing the
    // source disables edit view again.
    window->setDrawingSource(file);
    EXPECT_TRUE(window->editViewButton().isEnabled());
    window->BrisleButton3_Click();
    window->BrisleButton7_Click();
    EXPECT_THAT(drawing.calls, ElementsAre("print:" + file, "edit:" + file));
    EXPECT_EQ(busyDepth, 0);
    window->setDrawingSource("");
    EXPECT_FALSE(window->editViewButton().isEnabled());
}

TEST_F(IsolateWindowTest, ClosingUnloadsBothPopups) {
    press(tree, node(1));
    // The schema pop-up is shown first, so that closing has both pop-ups to unload.
    popups.frmToolTip2().Show();
    window->frame()->show();
    QApplication::processEvents();
    EXPECT_TRUE(screenshot(*window, "isolate-window"));
    // unload reports success, and afterwards neither pop-up is loaded.
    EXPECT_TRUE(window->unload());
    EXPECT_FALSE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.isToolTip2Loaded());
}

}  // namespace
