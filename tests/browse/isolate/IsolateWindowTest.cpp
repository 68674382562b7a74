// The record isolation window, filled by presses on a schema tree, offscreen.

#include "browse/isolate/IsolateWindow.h"
#include "browse/model/IsolateWindowDrawing.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/isolate/TreeNodeIsolation.h"
#include "browse/model/TreeNodeKey.h"
#include "browse/widgets/TreeViewWrapper.h"
#include "core/AppState.h"

#include "RecordRows.h"
#include "SampleDrawingFile.h"
#include "TestFolder.h"
#include "WindowFixture.h"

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

class RecordingDrawing : public IsolateWindowDrawing {
public:
    std::vector<std::string> calls;
    IsolatedDrawing last;
    void ProcessSingle(const IsolatedDrawing& request) override {
        last = request;
        calls.push_back("draw:" + request.record + "/" + request.schema + "/" + std::to_string(request.layoutStyle) +
                        (request.wholeSchema ? "/all" : ""));
    }
    void PrintShownDrawing(const std::string& path) override { calls.push_back("print:" + path); }
    void EditView(const std::string& shown) override { calls.push_back("edit:" + shown); }
};

class IsolateWindowTest : public ::testing::Test, protected test::WindowFixture {
protected:
    AppState state;
    RecordingDrawing drawing;
    SchemaTreeModel model;
    QTreeView tree;
    IsolateWindow* window = nullptr;
    int shown = 0;
    cTreeView wrapper;  // keeps right-button presses to itself, as in the tree window
    std::unique_ptr<TreeNodeIsolation> isolation;
    std::filesystem::path drawings = program.root() / "visio files";

    IsolateWindowTest() {
        // EMPSCHM: EMPLOYEE (SKILL, COVERAGE), OFFICE (EMPLOYEE)
        SchemaTree t;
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
        tree.expandAll();
        tree.resize(300, 300);
        tree.show();
        wrapper.HookCtrl(&tree);
        wrapper.setContextMenuMode(1);
        (void)QTest::qWaitForWindowExposed(&tree);

        test::addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "1001"});
        test::addRecordRow(db, {"EMPSCHM", "SKILL", "1002"});
        test::addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", "DISPLAY");
        std::filesystem::create_directories(drawings / "EMPSCHM");
        settings.savevisiolocation(drawings.string() + "/");

        isolation = std::make_unique<TreeNodeIsolation>(
            tree, model,
            TreeNodeIsolationServices{state, settings, busy(), popups, [this]() -> IsolateWindow& {
                                          if (!window) {
                                              window = new IsolateWindow(
                                                  lookContext, {db, settings, log, ui, busy(), popups, &drawing});
                                              window->Form_Load(*area);
                                          }
                                          return *window;
                                      },
                                      [this](IsolateWindow&) { ++shown; }});
    }

    std::string drawingFile(const std::string& name) {
        const std::filesystem::path path = drawings / "EMPSCHM" / (name + ".vsdx");
        std::ofstream(path) << "not a drawing";
        return path.string();
    }
    void press(QTreeView& view, const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(view.viewport(), button, {}, view.visualRect(index).center());
        QTest::mouseRelease(view.viewport(), button, {}, view.visualRect(index).center());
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

TEST_F(IsolateWindowTest, APressOnARecordIsolatesItsBranch) {
    const std::string file = drawingFile("EMPLOYEE");
    press(tree, node(1));

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frm_IsolateView");
    EXPECT_EQ(window->lblCaption().text(), "RECORDS LEVEL ISOLATION");
    EXPECT_EQ(shown, 1);  // the press is the click: it runs once
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    EXPECT_EQ(window->IsolatedSchemaName(), "EMPSCHM");
    EXPECT_TRUE(model.tree()[1].red);
    EXPECT_THAT(branch(), ElementsAre("1EMPLOYEE", "2SKILL", "2COVERAGE"));
    EXPECT_TRUE(window->Tviewrec().isExpanded(window->branchModel().indexOfNode(0)));
    EXPECT_EQ(window->Tviewrec().currentIndex(), window->branchModel().indexOfNode(0));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1001");
    EXPECT_EQ(window->FlxGrid2().item(0, 1)->text(), " EMP-ID");
    EXPECT_EQ(window->FlxGrid2().rowCount(), 31);
    EXPECT_EQ(window->drawingSource(), file);
    EXPECT_EQ(busyDepth, 0);

    // Another node, with the right button: no drawing there.
    press(tree, node(4), Qt::RightButton);
    EXPECT_THAT(branch(), ElementsAre("1OFFICE", "2EMPLOYEE"));
    EXPECT_EQ(window->drawingSource(), "");
    EXPECT_TRUE(model.tree()[1].red);  // earlier marks stay
    EXPECT_EQ(shown, 2);
}

TEST_F(IsolateWindowTest, APressOnTheSchemaIsolatesTheWholeSchemaWithItsDrawing) {
    const std::string file = drawingFile("EMPSCHM");
    press(tree, node(0));
    EXPECT_EQ(window->branchModel().tree().size(), 6);
    EXPECT_EQ(window->drawingSource(), file);
    EXPECT_EQ(window->FlxGrid().rowCount(), 1);  // no record of that name

    window->LayoutTypes().setCurrentIndex(4);
    window->LayoutTypes_Click();
    EXPECT_THAT(drawing.calls, ElementsAre("draw:EMPSCHM/EMPSCHM/4/all"));
    drawing.last.status("Done..");
    drawing.last.show("");
    EXPECT_EQ(window->Label1().text(), "Done..");
    EXPECT_EQ(window->drawingSource(), "");
}

TEST_F(IsolateWindowTest, ClicksInTheBranchMoveTheGridsAndTheDrawing) {
    press(tree, node(1));
    const std::string skill = drawingFile("SKILL");
    QTreeView& branchView = window->Tviewrec();
    window->frame()->show();
    QApplication::processEvents();

    window->Tviewrec_NodeClick(0);  // the isolated root: nothing
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: EMPLOYEE");

    press(branchView, window->branchModel().indexOfNode(1));
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: SKILL");
    EXPECT_EQ(window->FlxGrid().item(1, 1)->text(), " 1002");
    EXPECT_TRUE(window->branchModel().tree()[1].red);
    EXPECT_EQ(window->drawingSource(), skill);

    window->Tviewrec_NodeClick(2);  // COVERAGE: no record row, no drawing
    EXPECT_EQ(window->Label1().text(), "CURRENT RECORD: SKILL");
    EXPECT_EQ(window->FlxGrid().rowCount(), 1);
    EXPECT_EQ(window->drawingSource(), "");
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(IsolateWindowTest, PrintAndEditViewNeedADrawingAndLoadingChoosesNoLayout) {
    press(tree, node(2));
    EXPECT_TRUE(drawing.calls.empty());  // the load's layout selection draws nothing
    EXPECT_FALSE(window->editViewButton().isEnabled());
    window->BrisleButton3_Click();
    window->BrisleButton7_Click();
    EXPECT_THAT(ui.texts(), ElementsAre("You must Draw visio diagram then PRINT it"));
    EXPECT_TRUE(drawing.calls.empty());

    const std::string file = test::writeSampleDrawing(drawings / "EMPSCHM" / "SKILL.vsdx").string();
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
    popups.frmToolTip2().Show();
    window->frame()->show();
    QApplication::processEvents();
    EXPECT_TRUE(screenshot(*window, "isolate-window"));
    EXPECT_TRUE(window->unload());
    EXPECT_FALSE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.isToolTip2Loaded());
}

}  // namespace
