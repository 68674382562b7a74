#pragma once
// What a drawing run needs around it in the drawing benchmarks: a program
// folder of its own with its database, quiet answers, real text sizes and
// no tree.

#include "QuietUi.h"

#include "TestFolder.h"
#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/RunLock.h"
#include "core/SettingsStore.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/RandomColors.h"
#include "draw/render/QtTextMeasurer.h"

namespace qm::bench {

struct RunServices {
    test::TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SettingsStore settings{db, log};
    QuietUi ui;
    AppState state;
    draw::NoTreeNodes tree;
    draw::NoDrawingProgress progress;
    draw::QtTextMeasurer measurer;
    draw::ClockRandomSource random;
    RunLock lock;
};

}  // namespace qm::bench
