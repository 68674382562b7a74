#pragma once
// frm_Scheduler: the rule editor, the run-time list and the schedule
// details with Create, Update and Delete, the two schedule trees with their
// search, Start and Stop of the runs, the clock, and the audit-log and
// report views. The runs belong to the application: the window shows them,
// and its closing ends them but never a job that is running; the window
// then goes when that job has finished.

#include "core/ClosingConsent.h"
#include "core/ShellWindows.h"
#include "look/chrome/SkinnedWindow.h"
#include "schedule/ScheduleCommands.h"
#include "schedule/ScheduleTrees.h"
#include "schedule/ScheduledRuns.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {

class LocalClock;
class LogBook;
class NextTimeEngine;
class ProgramFolder;
class ScheduleEditor;
class UiPort;
struct SchedulerValues;
namespace browse {
class cTreeView;
}

struct SchedulerWindowServices {
    const ProgramFolder& folder;
    const db::Connection& db;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    SchedulerValues& values;  // made once per run of the program
    ScheduledRuns& runs;      // owned by the application
    NextTimeEngine& engine;
    const LocalClock& clock;
    // The drawing viewer window, shown on the given path.
    std::function<void(const std::string&)> showDrawing;
    // Opens an existing file with the program that the desktop associates with it.
    std::function<void(const std::filesystem::path&)> openWithProgram;
    // The file-open dialog for reports; nothing when cancelled.
    std::function<std::optional<std::string>()> chooseReport;
    // Hides and unloads the record pop-up when it is loaded.
    std::function<void()> releaseRecordPopup;
    YieldHook yield;
};

class SchedulerWindow : public look::SkinnedWindow, public ClosingConsent, private ScheduledRuns::Listener {
public:
    SchedulerWindow(look::LookContext& look, SchedulerWindowServices services);
    ~SchedulerWindow() override;

    void Form_Load(QMdiArea& area);

    // Commands, as the buttons run them.
    void cmdCalculate_Click();
    void cmdAdd_Click();
    void cmddelete_Click();
    void chooseFile_Click();
    void LoadScheduleDetails(std::int64_t id);
    void cmdPopulate_Click();
    void PopulateScheduleTrees();
    void search_Click();
    void mnu_RunSchedules_Click();
    void mnu_stopSchedules_Click();
    void imgClose_Click();
    void Timer2_Timer();
    void ClearLogs_Click();
    void RefreshLogs_Click();
    void ViewReport_Click();
    // "View Visio File" and "View Schema": the row's drawing in the viewer window.
    void ViewVisioFile_Click();
    void ViewLogInNP_Click();
    void ViewinNotePad_Click();

    ScheduleEditor* ouSchedule = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtDateTime = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtNextSchedule = nullptr;
    QListWidget* lstFuture = nullptr;
    QLabel* lblElement = nullptr;
    QLineEdit *txtName = nullptr, *txtAddress = nullptr, *txtTel = nullptr, *txtEmail = nullptr;
    QLineEdit* txtNextSchedule2 = nullptr;
    QLineEdit* FilenameRec = nullptr;
    QLineEdit* VisioFile = nullptr;
    QRadioButton* ProcessedOption[2] = {};
    QLabel* cmdAdd = nullptr;
    QLabel* cmdView = nullptr;
    QLabel* mnu_RunSchedules = nullptr;
    QLabel* mnu_stopSchedules = nullptr;
    QLabel* BrisleButton1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QTreeWidget* tvwDorvane = nullptr;
    QTreeWidget* tvwDorvane1 = nullptr;
    QLabel* lblCurrentTime = nullptr;
    QLabel* lblCurrentDate = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    QTextEdit* RichTextBox2 = nullptr;
    QGroupBox *LogsFrame = nullptr, *ReportFrame = nullptr, *VisioFrame = nullptr;
    QTimer* Timer2 = nullptr;
    browse::cTreeView* moTree = nullptr;

    // The files the two views were last loaded from; empty when emptied.
    const QString& logViewFile() const { return logViewFile_; }
    const QString& reportViewFile() const { return reportViewFile_; }

    // Asks "Schedules are running. Exit Anyway?" while the runs are started.
    bool agreeToClose() override;
    void stayOpen() override { agreedToClose_ = false; }
    void agreeWithoutAsking() override { agreedToClose_ = true; }
    // Waiting for a running job before the window goes.
    bool closing() const { return closeWhenCheckEnds_; }

protected:
    // Asks first while the runs are started; waits for a running job.
    void closeEvent(QCloseEvent* event) override;

private:
    bool agreedToClose_ = false;

    // ScheduledRuns::Listener
    void runsSwitched() override;
    void rowRun() override { PopulateScheduleTrees(); }
    void checkEnded() override;

    QLabel* button(QWidget* page, const char* name, const QString& caption, const QRect& pixels,
                   void (SchedulerWindow::*action)());
    void leaveShownRow();
    void calculate(bool quiet);
    void nodeClicked(QTreeWidget* tree, QTreeWidgetItem* item);
    std::filesystem::path auditLog() const;
    bool loadView(QTextEdit* view, QString& remembered, const std::filesystem::path& file);

    SchedulerWindowServices s_;
    ScheduleCommands commands_;
    QString logViewFile_, reportViewFile_;
    bool rebuilding_ = false, rebuildAgain_ = false;
    bool closeWhenCheckEnds_ = false;
    std::unique_ptr<BusyScope> closeBusy_;  // held while the close waits
};

}  // namespace qm
