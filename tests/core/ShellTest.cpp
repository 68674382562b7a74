// Start-up and the main window's commands, driven through recording fakes.

#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/MainWindowCommands.h"
#include "core/IniFile.h"
#include "core/SettingsStore.h"
#include "core/ShellWindows.h"
#include "core/Startup.h"

#include "ScriptedUi.h"
#include "ProgramFixture.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qm;
using qm::test::readFile;
using qm::test::ScriptedUi;
using qm::test::TestProgramFolder;
using ::testing::ElementsAre;

namespace {

// The second line holds the record-name marker followed directly by a name, so the report check
// accepts this text. Its CRLF ends are kept when written, because writeReport uses binary mode.
const std::string kReport = "  SCHEMA REPORT\r\n RECORD NAME........ EMPLOYEE   RECORD ID.... 0415\r\n";

// Records every call as a word, busy scopes as "busy(" and ")".
class RecordingShell : public ShellWindows {
public:
    // Every call and busy scope in the order it happened; the tests compare this list whole.
    std::vector<std::string> calls;
    std::string failOn;  // a call that throws

    // The scope holds a reference to the shell's list, so it must not outlive the shell. Its ")"
    // is pushed by the destructor, which shows that the scope ended even when a call threw.
    struct Busy : BusyScope {
        explicit Busy(std::vector<std::string>& c) : calls(c) { calls.push_back("busy("); }
        ~Busy() override { calls.push_back(")"); }
        std::vector<std::string>& calls;
    };
    std::unique_ptr<BusyScope> busy() override { return std::make_unique<Busy>(calls); }
    // The call is recorded before it throws, so a failing call still appears in the list.
    void call(const std::string& what) {
        calls.push_back(what);
        if (what == failOn) throw std::runtime_error("cannot " + what);
    }
    void showTreeview() override { call("showTreeview"); }
    void loadtreeform() override { call("loadtreeform"); }
    // bar1 and bar3 stand for the two tree status bars, with + for shown and - for hidden.
    void setTreeStatusBarVisible(bool v) override { call(v ? "bar1+" : "bar1-"); }
    void setTreeCountedBarVisible(bool v) override { call(v ? "bar3+" : "bar3-"); }
    void processClassicExtractReport() override { call("extract"); }
    void DrawVisioDiagram() override { call("draw"); }
    void showListview() override { call("showListview"); }
    void showConvertSql() override { call("showConvertSql"); }
    void showTableProcedures() override { call("showTableProcedures"); }
    void showScheduler() override { call("showScheduler"); }
    void showAbout() override { call("showAbout"); }
    void showSettings() override { call("showSettings"); }
    void changerptfile() override { call("changerptfile"); }
    void showReportViewer(const std::string& path) override { call("viewer:" + path); }
    void setProgressStatusBarVisible(bool v) override { call(v ? "status+" : "status-"); }
    void restoreAndRaiseMainWindow() override { call("raise"); }
    void printerSetup() override { call("printer"); }
    // Returns the browser flag, so setting it to false acts as a machine where no browser could be
    // started.
    bool openAddress(const std::string& a) override {
        call("open:" + a);
        return browser;
    }
    bool browser = true;
};

// program, db, settings, log and ui are not declared here and come from test::ProgramFixture. Base
// classes are built before members, so they exist when commands is built from them.
class ShellTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    AppState state;
    RecordingShell shell;
    // Declared after state and shell, since members are built in declaration order and commands
    // takes both by reference.
    MainWindowCommands commands{state, settings, log, ui, shell};

    std::string report() { return program.root() / "report.txt"; }
    // Binary mode keeps the given line ends byte for byte; the path is then saved as the report
    // location.
    void writeReport(const std::string& content) {
        std::ofstream(report(), std::ios::binary) << content;
        settings.savereportlocation(report());
    }
    // std::getline drops the LF but leaves the CR. Each line is cut after its last " ---- ", and
    // the CR is dropped too. For example, "Common module ---- getvisiolocation ---- visio
    // location.....\r" gives "visio location.....".
    std::vector<std::string> traces() {
        std::vector<std::string> out;
        std::istringstream in(readFile(log.processLogPath()));
        for (std::string line; std::getline(in, line);) {
            const auto sep = line.rfind(" ---- ");
            out.push_back(line.substr(sep + 6, line.size() - sep - 7));  // message without CR
        }
        return out;
    }
};

// With no row, steps are lettered a, b, c. With an empty row they are numbered 1, 2, 3. The
// Scheduler window writes no step lines. "treeview" in lower case opens no window, and every run
// ends by hiding the progress bar.
TEST_F(ShellTest, StartupWindowFollowsTheSettingWithItsTraces) {
    struct Case {
        const char* stored;  // nullptr: no row
        std::vector<std::string> calls;
        std::vector<std::string> steps;
    } cases[] = {
        {nullptr, {"showTreeview", "loadtreeform", "status-"},
         {"a. Load frm_Treeview", "b. Show frm_Treeview", "c. Call frm_Treeview.loadtreeform"}},
        {"", {"showTreeview", "loadtreeform", "status-"},
         {"1. Load frm_Treeview", "2. Show frm_Treeview", "3. Call frm_Treeview.loadtreeform"}},
        {"Listview", {"showListview", "status-"}, {"1. Load frm_Listview", "2. Show frm_Listview"}},
        {"ConvertSQL", {"showConvertSql", "status-"}, {"1. Load frmConvertSQL", "2. Show frmConvertSQL"}},
        {"Scheduler", {"showScheduler", "status-"}, {}},
        {"treeview", {"status-"}, {}},
    };
    for (const auto& c : cases) {
        // Rows, log file and recorded calls are cleared so each case is compared only with its own
        // output.
        db.execute("DELETE FROM ApplicationSetting");
        std::filesystem::remove(log.processLogPath());
        shell.calls.clear();
        if (c.stored) settings.savestartupform(c.stored);
        commands.openStartupWindow();
        // With no row the trace names Treeview. An empty row leaves the form name blank after
        // "Started in form....".
        const std::string form = c.stored ? c.stored : "Treeview";
        std::vector<std::string> expected = {"Getting  Start in form....", "Started in form...." + form};
        expected.insert(expected.end(), c.steps.begin(), c.steps.end());
        expected.push_back("Done Starting in form...." + form);
        EXPECT_EQ(traces(), expected) << form;
        EXPECT_EQ(shell.calls, c.calls) << form;
    }
}

// The failing window is recorded, then the tree is opened in its place.
TEST_F(ShellTest, FailingStartupWindowFallsBackToTheTree) {
    settings.savestartupform("Listview");
    shell.failOn = "showListview";
    commands.openStartupWindow();
    EXPECT_THAT(shell.calls, ElementsAre("showListview", "showTreeview", "loadtreeform", "status-"));
    const auto t = traces();
    // Six lines in all. The last is the continue trace, so no "Done Starting" line follows a
    // failure. The error line holds the exception text and the number 0.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[4], "Error encountered...cannot showListview  0");
    EXPECT_EQ(t[5], "Continue with application due to NO error......");
}

// Steps in turn: with no report set, the settings window opens inside the busy scope. A missing
// file is kept in state, while an invalid one clears it. A valid file answered No runs nothing.
// Answered Yes, the bars are shown, the run happens, and the bars are hidden again in reverse
// order.
TEST_F(ShellTest, ExtractChecksTheReportAsksThenShowsBarsAroundTheRun) {
    commands.mnu_Classic_Extract_Report();
    EXPECT_THAT(ui.texts(), ElementsAre("IDMS Report file has not been set."));
    EXPECT_THAT(shell.calls, ElementsAre("busy(", "showSettings", ")"));

    settings.savereportlocation("/no/such/report.txt");
    // A new ScriptedUi per step, so texts() holds only that step's messages.
    ui = ScriptedUi();
    commands.mnu_Classic_Extract_Report();
    EXPECT_THAT(ui.texts(), ElementsAre("Report File :/no/such/report.txt\r\ndoes not exist. Please set it."));
    EXPECT_EQ(state.ReportFilePath, "/no/such/report.txt");

    writeReport("not a report\n");
    ui = ScriptedUi();
    commands.mnu_Classic_Extract_Report();
    EXPECT_THAT(ui.texts(), ElementsAre("Invalid IDMS Report File :" + report() + "\r\nAction terminated"));
    // An invalid file clears the path in state, whereas a missing file above keeps it.
    EXPECT_EQ(state.ReportFilePath, "");

    writeReport(kReport);
    ui = ScriptedUi();
    // Answer No still stores the valid path in state but makes no shell call inside the busy
    // scope.
    ui.planAnswer(Answer::No);
    shell.calls.clear();
    commands.mnu_Classic_Extract_Report();
    EXPECT_THAT(shell.calls, ElementsAre("busy(", ")"));
    EXPECT_EQ(state.ReportFilePath, report());

    ui.planAnswer(Answer::Yes);
    shell.calls.clear();
    commands.mnu_Classic_Extract_Report();
    EXPECT_EQ(ui.boxes().back().title, "Extract Confirmation");
    EXPECT_THAT(shell.calls,
                ElementsAre("busy(", "bar3+", "bar1+", "showTreeview", "extract", "bar3-", "bar1-", ")"));
}

// The recorded calls show both bars hidden and the busy scope closed before the exception from the
// run reaches the caller.
TEST_F(ShellTest, BarsAndBusyStateAreReleasedWhenTheRunFails) {
    writeReport(kReport);
    ui.planAnswer(Answer::Yes);
    shell.failOn = "extract";
    EXPECT_THROW(commands.mnu_Classic_Extract_Report(), std::runtime_error);
    EXPECT_THAT(shell.calls,
                ElementsAre("busy(", "bar3+", "bar1+", "showTreeview", "extract", "bar3-", "bar1-", ")"));
}

TEST_F(ShellTest, ViewReportAndDrawCommands) {
    // With no report set, the settings window opens and then the report-file prompt.
    commands.mnu_View_IDMS_Report_File();
    EXPECT_THAT(ui.texts(), ElementsAre("IDMS Schema Report file has not been set."));
    EXPECT_THAT(shell.calls, ElementsAre("busy(", "showSettings", "changerptfile", ")"));

    writeReport(kReport);
    shell.calls.clear();
    commands.mnu_View_IDMS_Report_File();
    EXPECT_EQ(ui.texts().back(), "IDMS Schema Report File location is:\r\n" + report());
    EXPECT_THAT(shell.calls, ElementsAre("busy(", "viewer:" + report(), ")"));

    shell.calls.clear();
    // The main window is raised before the missing Visio folder is reported.
    commands.mnu_Draw_Fancy_Single();
    EXPECT_EQ(ui.texts().back(), "Please set where to drop Visio files.");
    EXPECT_THAT(shell.calls, ElementsAre("busy(", "raise", "showSettings", ")"));

    // The separate-pages drawing runs without a folder check.
    shell.calls.clear();
    commands.mnu_Draw_Fancy_Separate();
    EXPECT_FALSE(state.SinglePageMode);
    // Without the folder check bar1 is never shown, yet it is still hidden at the end.
    EXPECT_THAT(shell.calls, ElementsAre("busy(", "raise", "showTreeview", "bar3+", "draw", "bar3-", "bar1-", ")"));

    // With a folder set, the single-page drawing proceeds and also shows bar1 before drawing.
    settings.savevisiolocation(program.root().string() + "/");
    shell.calls.clear();
    commands.mnu_Draw_Fancy_Single();
    EXPECT_TRUE(state.SinglePageMode);
    EXPECT_THAT(shell.calls,
                ElementsAre("busy(", "raise", "showTreeview", "bar3+", "bar1+", "draw", "bar3-", "bar1-", ")"));
}

// The exit box is checked for its text, title and question icon. Only a Yes answer lets the
// command report that the program may exit.
TEST_F(ShellTest, ExitAsksAndHelpOpensTheAddress) {
    ui.planAnswer(Answer::No);
    EXPECT_FALSE(commands.mnuExit());
    ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(commands.mnuExit());
    EXPECT_EQ(ui.boxes()[0].text, "Are you sure you want to exit the system?");
    EXPECT_EQ(ui.boxes()[0].title, "Exit System...");
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Question);

    EXPECT_TRUE(commands.run("mnu_help"));
    // The help text is shown first, then an https address is opened.
    EXPECT_EQ(ui.texts().back().rfind("Quillmap help is now found online only.", 0), 0u);
    EXPECT_EQ(shell.calls.back().rfind("open:https://", 0), 0u);
    const std::size_t shown = ui.boxes().size();
    // Without a browser the address is shown again, with what happened.
    shell.browser = false;
    EXPECT_TRUE(commands.run("mnu_help"));
    // Two more boxes: the help text and then the fallback message that holds the address.
    ASSERT_EQ(ui.boxes().size(), shown + 2);
    EXPECT_EQ(ui.texts().back().rfind("No web browser could be started. The help page is at: https://", 0), 0u);
    EXPECT_FALSE(commands.run("mnuExit"));
}

TEST_F(ShellTest, PlacementIsWrittenOnlyForANormalWindow) {
    const auto ini = program.root() / "INI" / "Local.Ini";
    // A window state of 0 writes every placement key; the fifth value is stored as Width.
    SaveINISettings(ini, {0, 1500, 750, 9000, 12000});
    EXPECT_EQ(ReadINI("mdiMainMenu", "WindowState", ini), "0");
    EXPECT_EQ(ReadINI("mdiMainMenu", "Width", ini), "12000");
    std::filesystem::remove(ini);
    SaveINISettings(ini, {2, 1, 1, 1, 1});
    // State 2 writes only WindowState, with CRLF line ends, and no size or position keys.
    EXPECT_EQ(readFile(ini), "[mdiMainMenu]\r\nWindowState=2\r\n");
}

// ---- start-up ----

class RecordingHost : public StartupHost {
public:
    // When dbFails is set, opening the schema connection throws DbError 26 with the engine's
    // message, as a wrong key would.
    RecordingHost(const SettingsStore& s, bool dbFails) : settings_(s), dbFails_(dbFails) {}
    std::vector<std::string> calls;
    void LoadColors() override { calls.push_back("colors"); }
    void openSchemaConnection() override {
        calls.push_back("open");
        if (dbFails_) throw db::DbError(26, "file is encrypted or is not a database");
    }
    // Hands start-up the test's own store, so reads of the report and Visio settings see the
    // test's rows.
    const SettingsStore& settings() override { return settings_; }
    void showMainWindow() override { calls.push_back("main"); }
    void changerptfile() override { calls.push_back("changerptfile"); }
    void changevisiolocation() override { calls.push_back("changevisiolocation"); }

private:
    const SettingsStore& settings_;
    bool dbFails_;
};

// Both checks pass, so start-up runs colors, open and main with no message box.
TEST_F(ShellTest, StartupTracesInOrderAndChecksReportThenFolder) {
    writeReport(kReport);
    settings.savevisiolocation(program.root().string() + "/");
    RecordingHost host(settings, false);
    EXPECT_EQ(runStartup(program.folder(), state, log, ui, host), StartupResult::Running);
    EXPECT_THAT(host.calls, ElementsAre("colors", "open", "main"));
    EXPECT_TRUE(ui.boxes().empty());
    const auto t = traces();
    const std::vector<std::string> head = {"*************************BEGIN*************************************",
                                           "Started Running application.....", "Checking \\INI\\Local.Ini.....",
                                           "Reading Skins.....", "Lading colors.....", "Opening DB.....",
                                           "Showing main form.....", "Complete without errors.....",
                                           "*************************END*************************************"};
    std::vector<std::string> startupLines;
    // Lines from reading the Visio location are mixed into the start-up trace and are filtered out
    // before comparing.
    for (const auto& line : t)
        if (line.find("visio location") == std::string::npos && line.find("getvisiolocation") == std::string::npos)
            startupLines.push_back(line);
    EXPECT_EQ(startupLines, head);
    // The test folder has no Local.Ini: keys read empty, and the path is kept so writes create it.
    EXPECT_EQ(state.LocalIniPath, program.folder().localIni());
    EXPECT_FALSE(std::filesystem::exists(state.LocalIniPath));
}

// A bad report ends the checks without a prompt window. A missing or unset report opens the report
// prompt. A good report with no Visio folder opens the folder prompt. Only one check's message is
// shown per start.
TEST_F(ShellTest, StartupCheckMessages) {
    const std::string sample = program.folder().sampleReport().string();
    struct Case {
        std::string report;  // "" none, "missing", "bad", "good"
        bool visio;
        std::vector<std::string> messages;
        std::vector<std::string> windows;
    } cases[] = {
        {"", true, {"IDMS Report File has not been set. Please set it.\r\n Sample found at:" + sample}, {"changerptfile"}},
        {"missing", true,
         {"IDMS Report File :/no/report.txt\r\ndoes not exist. Please set it.\r\nSample found at:" + sample},
         {"changerptfile"}},
        {"bad", false, {"Invalid IDMS Report File :" + report() + "\r\nAction terminated.\r\nSample found at:" + sample}, {}},
        {"good", false, {"Schema Visio Save Location folder has not been set."}, {"changevisiolocation"}},
        {"good", true, {}, {}},
    };
    for (const auto& c : cases) {
        // state and the table are shared across cases, so the table is cleared and a new
        // ScriptedUi and host are made each time.
        db.execute("DELETE FROM ApplicationSetting");
        if (c.report == "missing") settings.savereportlocation("/no/report.txt");
        if (c.report == "bad") writeReport("plain text\n");
        if (c.report == "good") writeReport(kReport);
        if (c.visio) settings.savevisiolocation(program.root().string() + "/");
        ScriptedUi fake;
        RecordingHost host(settings, false);
        runStartup(program.folder(), state, log, fake, host);
        EXPECT_EQ(fake.texts(), c.messages) << c.report;
        // The first three host calls are colors, open and main, so any prompt window comes after
        // the main window.
        std::vector<std::string> windows(host.calls.begin() + 3, host.calls.end());
        EXPECT_EQ(windows, c.windows) << c.report;
    }
}

// With the skin folder missing, skins are turned off and the scheme cleared, with one message. The
// failing database adds a second box naming the file and the engine text. The result is Failed and
// no main window is shown.
TEST_F(ShellTest, SkinKeysAndAnUnopenableDatabase) {
    const auto ini = program.folder().localIni();
    WriteINI("Skins", "UseSkins", "true", ini);
    WriteINI("Skins", "SkinScheme", "Nowhere", ini);
    RecordingHost failing(settings, true);
    EXPECT_EQ(runStartup(program.folder(), state, log, ui, failing), StartupResult::Failed);
    EXPECT_EQ(state.LocalIniPath, ini);
    EXPECT_FALSE(state.skin.UseSkins);
    EXPECT_EQ(state.skin.SkinScheme, "");
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].title, "Skin Folder...");
    EXPECT_EQ(ui.boxes()[0].text,
              "Unable to use the Skin \"Nowhere\". The skin folder doesn't exist. You can go to the \"Colors Screen\" "
              "and specify another \"Color Scheme\" and \"Skin Scheme\" from there.");
    EXPECT_NE(ui.boxes()[1].text.find(program.folder().database().string()), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("file is encrypted or is not a database"), std::string::npos);
    EXPECT_THAT(failing.calls, ElementsAre("colors", "open"));

    // Once the folder exists under Skins, the same keys turn skins on with no message.
    std::filesystem::create_directories(program.folder().skins() / "Blue");
    WriteINI("Skins", "SkinScheme", "Blue", ini);
    RecordingHost host(settings, false);
    ScriptedUi quiet;
    writeReport(kReport);
    settings.savevisiolocation(program.root().string() + "/");
    runStartup(program.folder(), state, log, quiet, host);
    EXPECT_TRUE(state.skin.UseSkins);
    EXPECT_EQ(state.skin.SkinScheme, "Blue");
    EXPECT_TRUE(quiet.boxes().empty());

    // A folder of another letter case is the skin; a name that is not a
    // plain folder under Skins is a missing skin, even where a path exists.
    for (const auto& [scheme, found] : {std::pair{"BLUE", true}, {"..", false}, {"Blue/..", false}, {"../INI", false}}) {
        WriteINI("Skins", "UseSkins", "True", ini);
        WriteINI("Skins", "SkinScheme", scheme, ini);
        ScriptedUi told;
        RecordingHost again(settings, false);
        runStartup(program.folder(), state, log, told, again);
        EXPECT_EQ(state.skin.UseSkins, found) << scheme;
        // A missing skin is shown by a first box titled "Skin Folder...".
        EXPECT_EQ(!told.boxes().empty() && told.boxes()[0].title == "Skin Folder...", !found) << scheme;
    }
}

// True and false words are read without regard to case, and surrounding blanks are ignored. Any
// non-zero number, -1 included, is true. Other words such as "yes", and an empty text, are false.
TEST(IniBooleanTest, TextsAndNumbers) {
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"true", true}, {"FALSE", false}, {"1", true}, {"-1", true},
                 {"0", false},   {"", false},    {"yes", false},   {" 2 ", true}};
    for (const auto& c : cases) EXPECT_EQ(iniBoolean(c.text), c.value) << c.text;
}

}  // namespace
