#pragma once
// The pieces most window and command tests start from: a program folder with
// an open schema database, its logs and settings, and a scripted user.

#include "core/Database.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"

#include "ScriptedUi.h"
#include "TestFolder.h"

namespace qm::test {

struct ProgramFixture {
    TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SettingsStore settings{db, log};
    ScriptedUi ui;
};

}  // namespace qm::test
