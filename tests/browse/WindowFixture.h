#pragma once
// What the browser window tests start from: a program folder with its
// schema database, the look, a main window with its area, the pop-ups and a
// busy indicator that counts its holds.

#include "browse/widgets/PopupWindows.h"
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
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

struct CountedBusy : BusyScope {
    explicit CountedBusy(int& depth) : depth_(depth) { ++depth_; }
    ~CountedBusy() override { --depth_; }
    int& depth_;
};

struct WindowFixture : ProgramFixture {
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

    WindowFixture() {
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
            return std::make_unique<CountedBusy>(busyDepth);
        };
    }

    // "module ---- procedure ---- message" of every process-log line.
    std::vector<std::string> traces() const {
        std::vector<std::string> lines;
        for (const std::string& line : splitLines(readFile(log.processLogPath())))
            lines.push_back(line.substr(line.find(": ") + 2));
        return lines;
    }

    // Saves the widget as screenshots/<name>.png; false when it cannot.
    static bool screenshot(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        const QString folder = QM_SCREENSHOT_DIR;
        QDir().mkpath(folder);
        return widget.grab().toImage().save(folder + "/" + name + ".png");
    }
};

}  // namespace qm::test
