/*
 * Runs the program's start in order: it records the Local.Ini path, reads and checks the skin
 * choice, loads the colours, opens the schema database, shows the main window, and then checks the
 * report file and drawing folder settings. Only a database failure ends start-up with Failed.
 * Every other problem is shown to the user and start-up carries on, in some cases opening a
 * settings chooser through the host.
 */
#include "core/Startup.h"

#include "core/AppState.h"
#include "core/ErrorInfo.h"
#include "core/FolderEntry.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"

#include <cstdlib>

namespace qm {

namespace fs = std::filesystem;

// Example: " 2.5 " trims to "2.5", strtod consumes all of it and the number is nonzero, so the
// result is true; "0" gives false, and "1x" leaves "x" unparsed, so it gives false.
bool iniBoolean(const std::string& text) {
    const std::string t = trimBlanks(text);
    if (equalsNoCase(t, "True")) return true;
    if (equalsNoCase(t, "False") || t.empty()) return false;
    char* end = nullptr;
    const double number = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || trimBlanks(end) != "") return false;
    return number != 0;
}

namespace {

const std::string kCrLf = "\r\n";

std::string skinMessage(const std::string& scheme) {
    return "Unable to use the Skin \"" + scheme +
           "\". The skin folder doesn't exist. You can go to the \"Colors Screen\" and specify another "
           "\"Color Scheme\" and \"Skin Scheme\" from there.";
}

bool fileExists(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// The three report checks stop at the first failure, so the drawing folder is checked only when
// the report file is set, present and valid. An invalid file shows a message but opens no chooser.
void checkReportAndVisioFolder(const ProgramFolder& folder, UiPort& ui, StartupHost& host, const YieldHook& yield) {
    const std::string sample = folder.sampleReport().string();
    const std::string report = host.settings().getreportlocation();
    if (trimBlanks(report).empty()) {
        ui.inform("IDMS Report File has not been set. Please set it." + kCrLf + " Sample found at:" + sample);
        host.changerptfile();
        return;
    }
    if (!fileExists(report)) {
        ui.inform("IDMS Report File :" + report + kCrLf + "does not exist. Please set it." + kCrLf +
                  "Sample found at:" + sample);
        host.changerptfile();
        return;
    }
    if (!IsValidReportFile(report, yield)) {
        ui.inform("Invalid IDMS Report File :" + report + kCrLf + "Action terminated." + kCrLf +
                  "Sample found at:" + sample);
        return;
    }
    if (trimBlanks(host.settings().getvisiolocation()).empty()) {
        ui.inform("Schema Visio Save Location folder has not been set.");
        host.changevisiolocation();
    }
}

}  // namespace

StartupResult runStartup(const ProgramFolder& folder, AppState& state, const LogBook& log, UiPort& ui,
                         StartupHost& host, const YieldHook& yield) {
    // Every trace line goes to the process log under module "Startup" and procedure "Sub Main".
    auto trace = [&log](const std::string& message) { log.WriteProcessLog("Startup", "Sub Main", message); };

    trace("*************************BEGIN*************************************");
    trace("Started Running application.....");
    trace("Checking \\INI\\Local.Ini.....");
    // A missing file reads as empty keys; keeping its path lets the window
    // keys written later create it instead of being lost.
    state.LocalIniPath = folder.localIni();

    trace("Reading Skins.....");
    state.skin.UseSkins = iniBoolean(ReadINI("Skins", "UseSkins", state.LocalIniPath));
    if (state.skin.UseSkins) {
        state.skin.SkinScheme = ReadINI("Skins", "SkinScheme", state.LocalIniPath);
        std::error_code ec;
        // The name is joined into paths: only a plain folder name under Skins counts.
        const bool exists = !trimBlanks(state.skin.SkinScheme).empty() && isPlainFolderName(state.skin.SkinScheme) &&
                            fs::exists(findEntry(folder.skins(), state.skin.SkinScheme), ec);
        // A blank scheme name, one that is not a plain folder name, or one with no entry under the
        // Skins folder turns skins off and clears the name after the message.
        if (!exists) {
            ui.show(MessageBox{skinMessage(state.skin.SkinScheme), "Skin Folder...", Buttons::Ok, Icon::Information});
            state.skin.SkinScheme.clear();
            state.skin.UseSkins = false;
        }
    }

    trace("Lading colors.....");
    host.LoadColors();

    trace("Opening DB.....");
    try {
        host.openSchemaConnection();
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        trace("Opening DB failed....." + error.description);
        ui.show(MessageBox{"The schema database cannot be opened:" + kCrLf + folder.database().string() + kCrLf +
                               error.description,
                           kAppTitle, Buttons::Ok, Icon::Critical});
        return StartupResult::Failed;
    }

    trace("Showing main form.....");
    host.showMainWindow();
    trace("Complete without errors.....");
    trace("*************************END*************************************");

    // These checks run after the main window is shown and never change the result: any problem
    // they find still returns Running.
    checkReportAndVisioFolder(folder, ui, host, yield);
    return StartupResult::Running;
}

}  // namespace qm
