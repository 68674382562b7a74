#pragma once
// A main window with its MDI area, the skin context, the shared pop-ups and
// a counting busy indicator: what a browser window test opens windows in.

#include "browse/widgets/PopupWindows.h"
#include "core/AppState.h"
#include "core/ShellWindows.h"
#include "look/skin/LookContext.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"

#include "ProgramFixture.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QTreeView>

#include <memory>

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

    BrowseWindowFixture() {
        skins.LoadColors();
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 640);
        mainWindow.show();
        mainWindow.activateWindow();
        QTest::qWaitForWindowActive(&mainWindow);
    }

    std::function<std::unique_ptr<BusyScope>()> busy() {
        return [this] {
            ++busyCount;
            return std::make_unique<CountingBusy>(busyDepth);
        };
    }

    // The middle of a node's row, in pixels of the tree control.
    static QPoint pointOf(const QTreeView& tree, const QModelIndex& node) {
        return tree.viewport()->mapTo(&tree, tree.visualRect(node).center());
    }
    // A popup's place in twips of the main window's area.
    static QPoint placeOf(browse::PopupWindow& popup) { return popup.parentWidget()->pos() * 15; }
};

}  // namespace qm::test
