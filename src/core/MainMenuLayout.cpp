/*
 * Describes the main window's menu bar as data and builds the two status panel texts. The menu
 * table is built once on first call and returned by reference, so every caller sees the same
 * vector for the life of the program. The panel texts are built afresh on each call from the
 * app_info constants.
 */
#include "core/MainMenuLayout.h"

#include "core/AppInfo.h"

namespace qm {

const std::vector<Menu>& mainMenuLayout() {
    // An empty caption makes isSeparator true; one shared item serves every separator line.
    static const MenuItem separator{"", "", ""};
    // A function-local static is initialised once, even with concurrent first calls, so the
    // returned reference stays valid. Window has no items of its own, only windowList set.
    static const std::vector<Menu> menus = {
        {"&System", "mnuOptions",
         {separator, {"Setting", "mnuColors", "F1"}, separator, {"Printer Setup...", "mnuPrinterSetup", "F2"},
          separator, {"E&xit", "mnuExit", "F3"}}},
        {"IDMS &Report", "mnu_sys_task",
         {separator, {"View IDMS Report File", "mnu_View_IDMS_Report_File", "F4"}, separator,
          {"Extract IDMS Report", "mnu_Classic_Extract_Report", "F5"}}},
        {"&View /  Draw", "ppm_extract",
         {separator, {"Record &Treeview", "mnuTreeview", "F6"}, separator, {"Record &Listview", "mnuListview", "F7"},
          separator, {"Draw All in Single Page", "mnu_Draw_Fancy_Single", "F8"}, separator,
          {"Draw in Separate Pages", "mnu_Draw_Fancy_Separate", "F9"}}},
        {"&Utilities", "mnu_util",
         {{"Scheduler", "mnu_Scheduler", "Ctrl+P"}, separator, {"IDMS to SQL", "mnu_sql", "Ctrl+Q"}, separator,
          {"Stored SQL", "mnu_storedsql", ""}}},
        {"&Window", "mnuWindow", {}, true},
        {"&Help", "mnuHelp", {{"Help", "mnu_help", "F11"}, separator, {"About", "mnu_about", "F12"}, separator}},
    };
    return menus;
}

std::string versionPanelText() {
    // Major, minor and revision are joined with dots, so 2, 5 and 0 give "Quillmap - Version
    // 2.5.0".
    return "Quillmap - Version " + std::to_string(app_info::kVersionMajor) + "." +
           std::to_string(app_info::kVersionMinor) + "." + std::to_string(app_info::kVersionRevision);
}

std::string supportPanelText() { return std::string("For Support send email to ") + app_info::kSupportAddress; }

}  // namespace qm
