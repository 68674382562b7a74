#pragma once
// What every browser window test starts from: a program folder with its
// schema database, the look, a main window with its area, the shared
// pop-ups, a busy indicator that counts its holds, and node presses that
// isolate as the program wires them.

#include "browse/isolate/IsolateWindow.h"
#include "browse/isolate/TreeNodeIsolation.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/SchemaTreeView.h"
#include "core/AppState.h"
#include "core/ShellWindows.h"
#include "core/TextUtil.h"
#include "look/skin/LookContext.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"

#include "ProgramFixture.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class BrowseWindowFixture : protected ProgramFixture {
protected:
    struct CountingBusy : BusyScope {
        explicit CountingBusy(int& depth) : depth_(depth) { ++depth_; }
        ~CountingBusy() override { --depth_; }
        int& depth_;
    };

    AppState state;
    look::SkinState skin;
    look::SkinsAndColors skins{skin, program.root() / "Skins", log, ui};
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::LookContext lookContext{skins, pictures, registry};
    QMainWindow mainWindow;
    QMdiArea* area = new QMdiArea(&mainWindow);
    browse::PopupWindows popups{*area};
    int busyDepth = 0;
    int busyCount = 0;
    // The one isolation window, made by the first isolating press.
    browse::IsolateWindow* isolation = nullptr;
    browse::IsolateWindowDrawing* isolationDrawing = nullptr;
    int isolationShown = 0;

    BrowseWindowFixture() {
        skins.LoadColors();
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 640);
        mainWindow.show();
        mainWindow.activateWindow();
        (void)QTest::qWaitForWindowActive(&mainWindow);
    }

    std::function<std::unique_ptr<BusyScope>()> busy() {
        return [this] {
            ++busyCount;
            return std::make_unique<CountingBusy>(busyDepth);
        };
    }

    // Presses on the view's nodes isolate them, as the program wires it.
    void isolateOnPress(QTreeView& view, browse::SchemaTreeModel& model, const char* module) {
        new browse::TreeNodeIsolation(
            view, model,
            {state, settings, log, ui, module, busy(), popups,
             [this]() -> browse::IsolateWindow& {
                 if (!isolation) {
                     isolation = new browse::IsolateWindow(lookContext,
                                                           {db, settings, log, ui, busy(), popups, isolationDrawing});
                     isolation->Form_Load(*area);
                 }
                 return *isolation;
             },
             [this](browse::IsolateWindow& w) {
                 ++isolationShown;
                 w.frame()->show();
                 w.frame()->raise();
                 area->setActiveSubWindow(w.frame());
             }});
    }

    // The middle of a node's picture and text, in pixels of the viewport.
    static QPoint onNode(const QTreeView& tree, const QModelIndex& node) {
        const QRect cell = tree.visualRect(node);
        return {cell.left() + std::min(cell.width(), tree.sizeHintForIndex(node).width()) / 2, cell.center().y()};
    }
    // The same point in pixels of the tree control.
    static QPoint pointOf(const QTreeView& tree, const QModelIndex& node) {
        return tree.viewport()->mapTo(&tree, onNode(tree, node));
    }
    // A press and release of a button on the node's text.
    static void press(QTreeView& tree, const QModelIndex& node, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(tree.viewport(), button, {}, onNode(tree, node));
        QTest::mouseRelease(tree.viewport(), button, {}, onNode(tree, node));
    }

    // "module ---- procedure ---- message" of every process-log line.
    std::vector<std::string> traces() const {
        std::vector<std::string> lines;
        for (const std::string& line : splitLines(readFile(log.processLogPath())))
            lines.push_back(line.substr(line.find(": ") + 2));
        return lines;
    }
    std::vector<std::string> errorLines() const { return splitLines(readFile(log.errorLogPath())); }

    // Saves the widget as screenshots/<name>.png; false when it cannot.
    static bool screenshot(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        const QString folder = QM_SCREENSHOT_DIR;
        QDir().mkpath(folder);
        return widget.grab().toImage().save(folder + "/" + name + ".png");
    }
};

}  // namespace qm::test
