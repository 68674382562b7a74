#pragma once
// A main window with its area, the skin state and services, and one demo
// window of each size, for the widget tests and their screenshots.

#include "ScriptedUi.h"
#include "TestFolder.h"
#include "core/LogBook.h"
#include "look/chrome/PictureCache.h"
#include "look/chrome/SkinnedWindow.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

namespace qm::look::test {

struct LookBench {
    LookBench();
    ~LookBench();

    qm::test::TempFolder temp;
    qm::LogBook log{temp.path()};
    qm::test::ScriptedUi ui;
    SkinState state;
    SkinsAndColors skins{state, temp / "Skins", log, ui};
    PictureCache pictures;
    WindowRegistry windows;
    LookContext look{skins, pictures, windows};
    std::unique_ptr<QMainWindow> mainWindow;
    QMdiArea* area = nullptr;
    std::unique_ptr<WidgetSkinTarget> mainTarget;
};

// A large window: title, labels, a text box, a list, picture buttons, the
// six paging buttons as arrays and two progress bars.
SkinnedWindow* makeLargeDemo(LookBench& bench);
// A small window: title and a few plain caption-coloured labels.
SkinnedWindow* makeSmallDemo(LookBench& bench);

}  // namespace qm::look::test
