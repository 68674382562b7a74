// The rule editor control and the scheduler window, offscreen.

#include "core/RunLock.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"
#include "schedule/BatchDrawing.h"
#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"
#include "schedule/RuleCheck.h"
#include "schedule/ScheduleEditor.h"
#include "schedule/ScheduleTable.h"
#include "schedule/ScheduledRuns.h"
#include "schedule/SchedulerValues.h"
#include "schedule/SchedulerWindow.h"

#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include "browse/widgets/TreeViewWrapper.h"

#include <fstream>

using namespace qm;
namespace fs = std::filesystem;

namespace {

// All tests in this file run against this same frozen time, so start dates and listed times are
// predictable.
const FixedClock kClock(readDateTime("2009-01-10 08:15:42"));

// The save returns the XML and leaves the rule it read in editorSpec(). The next run equals the
// start, which is the clock's time. With end option 1 the end date control is disabled, and with
// the once frequency so is the interval list.
TEST(ScheduleEditorTest, AFreshEditorSavesADailyRuleStartingNow) {
    NextTimeEngine engine(kClock);
    ScheduleEditor editor(engine, kClock);
    const XmlElement rule = editor.ScheduleXML_Save();
    const ScheduleSpec& spec = editor.editorSpec();
    EXPECT_EQ(spec.Occurrence, kOccursDaily);
    EXPECT_EQ(spec.Occurs_DailyNum, 1);
    EXPECT_EQ(spec.Freq_Option, 0);
    EXPECT_EQ(spec.Duration_End_Option, 1);
    EXPECT_EQ(spec.Duration_Start_Date, kClock.now());
    EXPECT_EQ(rule.attribute("NextActionDateTime"), dateTimeText(kClock.now()));
    EXPECT_FALSE(editor.dtpDurationEnd->isEnabled());
    EXPECT_FALSE(editor.lstFreqEvery->isEnabled());
}

TEST(ScheduleEditorTest, ReadsHoursCountsAndChoicesAsStored) {
    NextTimeEngine engine(kClock);
    ScheduleEditor editor(engine, kClock);
    struct Case {
        QTime time;
        int hour, afternoon;
    };
    // The time control is stored in the 12-hour form: 12:30 as 12 with the flag clear, 00:15 as 0,
    // and 23:45 as 11 with the flag set.
    for (const Case& c : {Case{{12, 30}, 12, 0}, Case{{0, 15}, 0, 0}, Case{{23, 45}, 11, 1}}) {
        editor.dtpFreqTime->setTime(c.time);
        editor.ScheduleXML_Save();
        EXPECT_EQ(editor.editorSpec().Freq_Once_Hr, c.hour);
        EXPECT_EQ(editor.editorSpec().Freq_Once_AMPM, c.afternoon);
    }

    editor.optOccurs[2]->click();
    editor.optMonthly[1]->click();
    editor.lstMonthlyEvery->setCurrentIndex(1);
    EXPECT_THROW(editor.ScheduleXML_Save(), RuleRefused);  // no ordinal or weekday chosen
    EXPECT_EQ(editor.editorSpec().Occurs_Monthly_Every_Week, -1);
    EXPECT_EQ(editor.editorSpec().Occurs_Monthly_Every_Num, 2);
    // An empty count cannot be read as a number, which is a different error from a refused rule.
    editor.lstMonthlyEvery->setEditText("");
    EXPECT_THROW(editor.ScheduleXML_Save(), NumberTextError);

    // chkDay[i] fills Occurs_Weekly_Days[i - 1]. A partly checked box is stored as 2 and a ticked
    // one as 1.
    editor.optOccurs[1]->click();
    editor.chkDay[2]->setCheckState(Qt::PartiallyChecked);
    editor.chkDay[3]->setChecked(true);
    editor.ScheduleXML_Save();
    EXPECT_EQ(editor.editorSpec().Occurs_Weekly_Days[1], 2);
    EXPECT_EQ(editor.editorSpec().Occurs_Weekly_Days[2], 1);
    // 40000 does not fit the weekly count field, so the save throws while reading it.
    editor.txtOccursWeek->setText("40000");
    EXPECT_THROW(editor.ScheduleXML_Save(), NumberOverflowError);
}

TEST(ScheduleEditorTest, RefusesARuleThatCannotRunAndOffersIntervalsByUnit) {
    NextTimeEngine engine(kClock);
    ScheduleEditor editor(engine, kClock);
    // The refusal names the missing field's caption, so the user knows which part of the rule to
    // fill in.
    editor.optOccurs[1]->click();  // weekly, no day ticked
    try {
        editor.ScheduleXML_Save();
        ADD_FAILURE() << "a weekly rule without a day was saved";
    } catch (const RuleRefused& e) {
        EXPECT_NE(std::string(e.what()).find("Week(s) on:"), std::string::npos) << e.what();
    }
    editor.chkDay[2]->setChecked(true);
    EXPECT_NO_THROW(editor.ScheduleXML_Save());

    // The interval list's length follows the unit: 12 entries for the first unit and 60 ("1" to
    // "60") for the second. Typed text survives the refill.
    editor.optFreq[1]->click();
    editor.lstFreqEvery->setEditText("7");
    editor.clstFreqInterval->setCurrentIndex(0);
    EXPECT_EQ(editor.lstFreqEvery->count(), 12);
    editor.clstFreqInterval->setCurrentIndex(1);
    EXPECT_EQ(editor.lstFreqEvery->count(), 60);
    EXPECT_EQ(editor.lstFreqEvery->itemText(59), "60");
    EXPECT_EQ(editor.lstFreqEvery->currentText(), "7");
}

TEST(ScheduleEditorTest, TheCountBoxesDropLettersAndOpenRestoresASavedRule) {
    NextTimeEngine engine(kClock);
    ScheduleEditor editor(engine, kClock);
    // The count box drops keys that are not digits, so typing "1a2" leaves "12".
    editor.txtNumofDays->clear();
    QTest::keyClicks(editor.txtNumofDays, "1a2");
    EXPECT_EQ(editor.txtNumofDays->text(), "12");

    editor.optFreq[1]->click();
    editor.clstFreqInterval->setCurrentIndex(1);
    editor.lstFreqEvery->setCurrentIndex(4);
    const XmlElement saved = editor.ScheduleXML_Save();
    const ScheduleSpec before = editor.editorSpec();

    // A second editor opened from the saved XML restores the every option, enables its start time
    // and shows the count again. Its own save then gives the same interval, which shows that open
    // and save match.
    ScheduleEditor other(engine, kClock);
    other.ScheduleXML_Open(saved);
    EXPECT_TRUE(other.optFreq[1]->isChecked());
    EXPECT_TRUE(other.dtpFreqIntervalStart->isEnabled());
    EXPECT_EQ(other.txtNumofDays->text(), "12");
    other.ScheduleXML_Save();
    EXPECT_EQ(other.editorSpec().Freq_Every_Interval, before.Freq_Every_Interval);
    EXPECT_EQ(other.editorSpec().Occurs_DailyNum, 12);
}

// A drawing step that lets the test act while the job is in it, as the
// user can during the job's yields.
struct YieldingDrawing : BatchDrawing {
    // Runs inside the drawing step, before the runs' yield hook, so a test can act as if the user
    // did it while the job waits.
    std::function<void()> during;
    // Counts only calls that got past the hook and finished.
    int drawn = 0;
    // Only builds a path, the schema name plus ".vsdx" in the job folder; nothing is drawn or
    // written.
    std::string DrawBatchSchemas(const db::Connection&, const fs::path& jobFolder, const std::string& schema,
                                 const YieldHook& yield) override {
        if (during) during();
        if (yield) yield();
        ++drawn;
        return (jobFolder / (schema + ".vsdx")).string();
    }
};

// Lets queued calls and deferred deletes run.
void settle() {
    // processEvents alone does not run deleteLater requests outside an event loop, so deferred
    // deletes are sent explicitly. Five rounds let events posted by earlier rounds run too.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The members depend on those declared before them, such as the skins on the skin state, the look
// context on the skins, pictures and registry, and the runs on the lock and drawing. Reordering
// them would build a member from one not yet built.
class SchedulerWindowTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    look::SkinState skin;
    look::SkinsAndColors skins{skin, program.root() / "Skins", log, ui};
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::LookContext lookContext{skins, pictures, registry};
    NextTimeEngine engine{kClock};
    SchedulerValues values;
    RunLock lock;
    YieldingDrawing drawing;
    // The runs outlive every window, as the application's do.
    ScheduledRuns runs{{program.folder(), db, log, ui, kClock, lock, drawing, [] { QCoreApplication::processEvents(); }}};
    int popupsReleased = 0;
    QMainWindow mainWindow;
    QMdiArea* area = new QMdiArea(&mainWindow);
    std::vector<std::string> opened, drawingsShown;
    SchedulerWindow* window = nullptr;

    // Colors are loaded before any window opens. The main window is shown so the grab and the
    // mouse tests have real geometry.
    SchedulerWindowTest() {
        skins.LoadColors();
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 640);
        mainWindow.show();
    }

    // The callbacks record what the window asks for: drawings to show, files to open, and popup
    // releases.
    void open() {
        window = new SchedulerWindow(lookContext, SchedulerWindowServices{
                                                      program.folder(), db, log, ui, {}, values, runs, engine, kClock,
                                                      [this](const std::string& p) { drawingsShown.push_back(p); },
                                                      [this](const fs::path& p) { opened.push_back(p.string()); },
                                                      {}, [this] { ++popupsReleased; }, {}});
        // With delete on close, a successful unload frees the window through a deferred delete,
        // which settle() then runs; QPointer lets the tests see it go.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Form_Load(*area);
    }

    // Stores an unprocessed row whose next run is before the clock's 08:15:42, so it is already
    // due when runs tick.
    std::int64_t addDueRow(const std::string& name, const std::string& report) {
        db.execute("INSERT INTO schedules (name, tel, nextschedule, idmsreport, processed) VALUES (?, '1', ?, ?, 0)",
                   {name, std::string("2009-01-10 08:00:00"), report});
        return db.lastInsertId();
    }

    // Reads column 0 of each top-level item, which is each schedule's name.
    std::vector<std::string> rootTexts(QTreeWidget* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->topLevelItemCount(); ++i) out.push_back(t->topLevelItem(i)->text(0).toStdString());
        return out;
    }
};

// The listed-count combo starts at "3", so three future times are listed. The process log must
// show collecting started and then finished, with the second line searched for after the first.
TEST_F(SchedulerWindowTest, OpensStoppedWithTheRunTimesOfTheInitialRule) {
    open();
    EXPECT_EQ(window->lblCaption().text(), "BATCH SCHEDULER");
    EXPECT_TRUE(window->mnu_RunSchedules->isEnabled());
    EXPECT_FALSE(window->mnu_stopSchedules->isEnabled());
    EXPECT_EQ(window->Combo1->currentText(), "3");
    EXPECT_EQ(window->txtDateTime->text(), "2009-01-10 08:15:42");
    EXPECT_FALSE(window->txtNextSchedule->text().isEmpty());
    EXPECT_EQ(window->lstFuture->count(), 3);
    EXPECT_EQ(window->cmdAdd->text(), "Create");
    EXPECT_TRUE(window->RichTextBox1->toPlainText().isEmpty());
    EXPECT_TRUE(window->logViewFile().isEmpty());
    EXPECT_EQ(window->Timer2->interval(), 500);
    // One frame of the second tab at a time, so the titles never overprint.
    EXPECT_FALSE(window->LogsFrame->isHidden());
    EXPECT_TRUE(window->ReportFrame->isHidden());
    EXPECT_TRUE(window->VisioFrame->isHidden());
    EXPECT_TRUE(ui.boxes().empty());
    const std::string processLog = test::readFile(log.processLogPath());
    const auto collect = processLog.find("Form Scheduler ---- Form_Initialize ---- collect process strStepShapes");
    EXPECT_NE(collect, std::string::npos) << processLog;
    EXPECT_NE(processLog.find("Form Scheduler ---- Form_Initialize ---- done collecting process shapes", collect),
              std::string::npos);

    // Saves a picture of the window for the screenshot folder; nothing is checked against it.
    const fs::path shot = fs::path(QM_SCREENSHOT_DIR) / "scheduler.png";
    fs::create_directories(shot.parent_path());
    window->grab().save(QString::fromStdString(shot.string()));
}

TEST_F(SchedulerWindowTest, CreateStoresTheListedTimesAndTheTreesShowThem) {
    open();
    window->txtName->setText("Nightly");
    window->txtTel->setText("555");
    window->FilenameRec->setText("/reports/pay.txt");
    // Create stores one row for each listed time, three here, and the tree selects the first root.
    window->cmdAdd_Click();
    EXPECT_EQ(db.query("SELECT * FROM schedules").size(), 3u);
    EXPECT_EQ(rootTexts(window->tvwDorvane), (std::vector<std::string>(3, "Nightly")));
    EXPECT_EQ(window->tvwDorvane->currentItem(), window->tvwDorvane->topLevelItem(0));
    QTreeWidgetItem* first = window->tvwDorvane->topLevelItem(0);
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_FALSE(first->child(0)->icon(0).isNull());

    QTreeWidgetItem* root = window->tvwDorvane->topLevelItem(1);
    // Clicking a root loads its row: id 2 shows in lblElement, the button becomes "Update", and
    // the second listed time becomes the row's next run. An empty visio path shows as one space.
    emit window->tvwDorvane->itemClicked(root, 0);
    EXPECT_EQ(window->lblElement->text(), "2");
    EXPECT_EQ(window->cmdAdd->text(), "Update");
    EXPECT_EQ(window->VisioFile->text(), " ");
    EXPECT_EQ(window->txtNextSchedule2->text(), window->lstFuture->item(1)->text());

    // Marking the row processed and updating moves it to the processed tree, where child 3 is the
    // "YES" flag after tel, date and report.
    window->ProcessedOption[0]->setChecked(true);
    window->cmdAdd_Click();
    ASSERT_EQ(rootTexts(window->tvwDorvane1), std::vector<std::string>{"Nightly"}) << ui.texts().back();
    EXPECT_EQ(window->tvwDorvane1->topLevelItem(0)->child(3)->text(0), "YES");

    window->Text1->setText("yes");
    // The search ignores case and selects the matching child, then the caption turns to "Next".
    // The following search finds nothing more, so it completes and the caption goes back to
    // "Search".
    window->search_Click();
    EXPECT_EQ(window->tvwDorvane1->currentItem(), window->tvwDorvane1->topLevelItem(0)->child(3));
    EXPECT_EQ(window->BrisleButton1->text(), "Next");
    window->search_Click();
    EXPECT_EQ(ui.texts().back(), "Search Complete");
    EXPECT_EQ(window->BrisleButton1->text(), "Search");
}

// The processed tree is the wrapped one. A right-button press leaves the selection alone and the
// release selects, but this is not a node click, so no row is loaded.
TEST_F(SchedulerWindowTest, OnlyTheProcessedTreeSelectsOnTheRightButtonsRelease) {
    db.execute("INSERT INTO schedules (name, processed) VALUES ('Done', 1)");
    open();
    ASSERT_EQ(window->moTree->Ctrl(), window->tvwDorvane1);
    QTreeWidget* t = window->tvwDorvane1;
    const QPoint at = t->visualItemRect(t->topLevelItem(0)).center();
    QTest::mousePress(t->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(t->currentItem(), nullptr);
    QTest::mouseRelease(t->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(t->currentItem(), t->topLevelItem(0));
    EXPECT_TRUE(window->lblElement->text().isEmpty());  // no node click, no row loaded
}

TEST_F(SchedulerWindowTest, TheCalculationKeepsWhatWasTypedAndSaysWhatItCannotList) {
    open();
    window->txtName->setText("Nightly");
    window->FilenameRec->setText("/reports/pay.txt");
    // Calculate changes only the listed times, not the typed fields.
    window->cmdCalculate_Click();
    EXPECT_EQ(window->txtName->text(), "Nightly");
    EXPECT_EQ(window->FilenameRec->text(), "/reports/pay.txt");

    // Combo1 "0": nothing listed, and Create says nothing was added.
    window->Combo1->setCurrentIndex(0);
    window->cmdCalculate_Click();
    EXPECT_EQ(window->lstFuture->count(), 0);
    window->txtTel->setText("555");
    window->cmdAdd_Click();
    // With zero times listed, Create refuses and stores nothing.
    EXPECT_EQ(ui.texts().back(), "No run times are listed: no schedule was added");

    // A rule that has ended lists nothing and says so.
    window->Combo1->setCurrentIndex(3);
    // With the end-date option chosen and a base time past the end, nothing is listed and the
    // next-run field is cleared, so Create has no date to store.
    window->ouSchedule->opDurationEnd[0]->click();
    window->txtDateTime->setText("2009-01-20 10:00:00");
    window->cmdCalculate_Click();
    EXPECT_EQ(ui.texts().back(), "The schedule has ended");
    EXPECT_EQ(window->lstFuture->count(), 0);
    EXPECT_TRUE(window->txtNextSchedule->text().isEmpty());
    window->txtTel->setText("555");
    window->cmdAdd_Click();
    EXPECT_EQ(ui.texts().back(), "Next Schedule date missing");

    // A rule that cannot run is refused with the field it lacks.
    window->ouSchedule->opDurationEnd[1]->click();
    window->ouSchedule->txtNumofDays->setText("0");
    window->cmdCalculate_Click();
    EXPECT_NE(ui.texts().back().find("Day(s)"), std::string::npos) << ui.texts().back();
    EXPECT_EQ(db.query("SELECT * FROM schedules").size(), 0u);
}

TEST_F(SchedulerWindowTest, CalculateChangesOnlyTheTimesAndARefusedRuleLeavesNothingToCreate) {
    open();
    ASSERT_EQ(window->lstFuture->count(), 3);  // the daily times of the load
    window->txtName->setText("Nightly");
    window->txtAddress->setText("1 Quay Street");
    window->txtTel->setText("555");
    window->txtEmail->setText("ops@example.org");
    window->FilenameRec->setText("/reports/pay.txt");
    window->VisioFile->setText("/reports/pay.vsdx");

    // Weekly with no day ticked is refused: no time of the daily rule stays listed.
    window->ouSchedule->optOccurs[1]->click();
    for (QCheckBox* day : window->ouSchedule->chkDay)
        if (day) day->setChecked(false);
    window->cmdCalculate_Click();
    EXPECT_EQ(ui.texts().back(), "Weekly: tick at least one day under Week(s) on:");
    EXPECT_TRUE(window->txtNextSchedule->text().isEmpty());
    EXPECT_TRUE(window->txtNextSchedule2->text().isEmpty());
    EXPECT_EQ(window->lstFuture->count(), 0);
    window->cmdAdd_Click();
    EXPECT_EQ(ui.texts().back(), "Next Schedule date missing");
    EXPECT_EQ(db.query("SELECT * FROM schedules").size(), 0u);

    // A base time that is not a date lists nothing either.
    window->ouSchedule->optOccurs[0]->click();
    window->cmdCalculate_Click();
    ASSERT_EQ(window->lstFuture->count(), 3);
    // A base time that is not a date clears the list and the next-run field in the same way.
    window->txtDateTime->setText("not a date");
    window->cmdCalculate_Click();
    EXPECT_TRUE(window->txtNextSchedule->text().isEmpty());
    EXPECT_EQ(window->lstFuture->count(), 0);

    // Every field typed is still there, and Create stores it as typed.
    EXPECT_EQ(window->txtName->text(), "Nightly");
    EXPECT_EQ(window->txtAddress->text(), "1 Quay Street");
    EXPECT_EQ(window->txtTel->text(), "555");
    EXPECT_EQ(window->txtEmail->text(), "ops@example.org");
    EXPECT_EQ(window->FilenameRec->text(), "/reports/pay.txt");
    EXPECT_EQ(window->VisioFile->text(), "/reports/pay.vsdx");
    // With a valid base time, the three listed times produce three rows that carry the typed
    // fields as they were typed.
    window->txtDateTime->setText("2030-03-01 08:00:00");
    window->cmdCalculate_Click();
    window->cmdAdd_Click();
    EXPECT_EQ(ui.texts().back(), "Schedule(s) added");
    const db::Result rows = db.query("SELECT address, tel, email FROM schedules");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text("address") + "|" + rows[0].text("tel") + "|" + rows[0].text("email"),
              "1 Quay Street|555|ops@example.org");
}

TEST_F(SchedulerWindowTest, AWeeklyRuleStartingOnALaterDayListsThatDayFirst) {
    open();
    ScheduleEditor& rule = *window->ouSchedule;
    rule.optOccurs[1]->click();
    rule.chkDay[2]->setChecked(true);  // Mondays
    rule.dtpFreqTime->setTime(QTime(9, 30, 17));
    // The start is a Tuesday at 08:15:42. The next-run field shows the start day at the rule's
    // time, without the seconds typed into the rule, while the first listed time is the following
    // Monday.
    rule.dtpDurationStart->setDateTime(QDateTime(QDate(2009, 1, 20), QTime(8, 15, 42)));  // a Tuesday
    window->cmdCalculate_Click();
    EXPECT_EQ(window->txtNextSchedule->text(), "2009-01-20 09:30:00");
    ASSERT_EQ(window->lstFuture->count(), 3);
    EXPECT_EQ(window->lstFuture->item(0)->text(), "2009-01-26 09:30:00");
}

// Only a started scheduler asks before closing. Answering No keeps the window open and the timer
// running.
TEST_F(SchedulerWindowTest, ClosingAsksOnlyWhileStartedAndTheRunsOutliveTheWindow) {
    open();
    window->mnu_RunSchedules_Click();
    EXPECT_FALSE(window->mnu_RunSchedules->isEnabled());
    EXPECT_TRUE(runs.timerActive());
    ui.planAnswer(Answer::No);
    EXPECT_FALSE(window->unload());
    EXPECT_TRUE(runs.timerActive());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Schedules are running. Exit Anyway?"});

    runs.runnerState().tickCounter = 7;
    window->mnu_stopSchedules_Click();
    EXPECT_FALSE(runs.timerActive());
    window->mnu_RunSchedules_Click();
    ui.planAnswer(Answer::Yes);
    QPointer<SchedulerWindow> first(window);
    // Answering Yes stops the runs and clears their listener. It releases the popups once, and the
    // deferred delete frees the window.
    EXPECT_TRUE(window->unload());
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(popupsReleased, 1);
    EXPECT_FALSE(runs.started());
    EXPECT_FALSE(runs.timerActive());
    EXPECT_EQ(runs.listener(), nullptr);

    open();
    EXPECT_TRUE(window->mnu_RunSchedules->isEnabled());
    EXPECT_EQ(runs.runnerState().tickCounter, 7);
    // With the runs stopped, closing asks nothing, so only two questions were ever shown.
    EXPECT_TRUE(window->unload());  // stopped: no question
    EXPECT_EQ(ui.boxes().size(), 2u);
}

TEST_F(SchedulerWindowTest, ClosingDuringAJobWaitsForItWithoutFreeingAnythingItUses) {
    const auto id = addDueRow("Nightly", QM_SAMPLE_REPORT);
    open();
    QPointer<SchedulerWindow> alive(window);
    window->mnu_RunSchedules_Click();
    runs.runnerState().tickCounter = 16;

    bool refused = false;
    // Inside the job's yield, the confirmed close returns false and only marks the window as
    // closing and stops the runs. The window stays alive because the job still uses it. A second
    // close while waiting asks nothing.
    drawing.during = [&] {
        // The user closes the window while the job yields.
        ui.planAnswer(Answer::Yes);
        refused = !alive->unload();
        settle();
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(alive->closing());
        EXPECT_FALSE(runs.started());
        alive->unload();  // a second close while waiting asks nothing
        settle();
    };
    // The job still finishes: one drawing, and the row is marked processed. The window is freed
    // only by the settle that follows.
    runs.tick();
    EXPECT_TRUE(refused);
    EXPECT_EQ(drawing.drawn, 1);
    EXPECT_TRUE(ScheduleTable(db).load(id)->processed);
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Schedules are running. Exit Anyway?"});

    // Stopped first: the close does not ask, and still waits for the job.
    const auto second = addDueRow("Weekly", QM_SAMPLE_REPORT);
    open();
    alive = window;
    window->mnu_RunSchedules_Click();
    runs.runnerState().tickCounter = 16;
    // Stopping inside the job and then closing asks no question, yet the close is still refused
    // until the job ends. Only the first part's question was ever shown.
    drawing.during = [&] {
        alive->mnu_stopSchedules_Click();
        EXPECT_FALSE(alive->unload());
        settle();
        EXPECT_FALSE(alive.isNull());
    };
    runs.tick();
    EXPECT_TRUE(ScheduleTable(db).load(second)->processed);
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(SchedulerWindowTest, ARunRebuildsTheTreesAndItsLinesReachTheLogView) {
    const auto id = addDueRow("Nightly", "/nowhere/pay.txt");
    open();
    ASSERT_EQ(rootTexts(window->tvwDorvane), std::vector<std::string>{"Nightly"});
    window->mnu_RunSchedules_Click();
    // The report is not there: each attempt fails; after the third the row is processed, as failed.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        runs.runnerState().tickCounter = 16;
        runs.tick();
        EXPECT_EQ(ScheduleTable(db).load(id)->processed, attempt == 3) << attempt;
        EXPECT_EQ(rootTexts(window->tvwDorvane).empty(), attempt == 3) << attempt;
    }
    ASSERT_EQ(rootTexts(window->tvwDorvane1), std::vector<std::string>{"Nightly"});
    QStringList children;
    for (int i = 0; i < window->tvwDorvane1->topLevelItem(0)->childCount(); ++i)
        children << window->tvwDorvane1->topLevelItem(0)->child(i)->text(0);
    EXPECT_TRUE(children.contains("FAILED")) << children.join(",").toStdString();
    EXPECT_TRUE(children.contains("Failed 3 times: IDMS Report File NOT Found:/nowhere/pay.txt"))
        << children.join(",").toStdString();
    // The runs stay started after a row fails, so Stop is still available.
    EXPECT_TRUE(window->mnu_stopSchedules->isEnabled());

    // The failure message written during the runs shows in the log view once it is refreshed.
    window->RefreshLogs_Click();
    EXPECT_TRUE(window->RichTextBox1->toPlainText().contains("IDMS Report File NOT Found:/nowhere/pay.txt"));
}

TEST_F(SchedulerWindowTest, LogAndReportViews) {
    fs::create_directories(program.folder().auditLogs());
    const fs::path logFile = program.folder().auditLogs() / "Logfile.txt";
    // The log text is valid UTF-8 and is shown as it is.
    std::ofstream(logFile) << "line one \xC3\xA9\n";  // UTF-8
    open();
    EXPECT_EQ(window->RichTextBox1->toPlainText(), QString::fromUtf8("line one \xC3\xA9\n"));
    window->ViewLogInNP_Click();
    // The log file's own path is passed to the open callback.
    EXPECT_EQ(opened, std::vector<std::string>{logFile.string()});

    // These bytes are not valid UTF-8, so the refreshed view decodes them as Latin-1 and shows the
    // same letters.
    std::ofstream(logFile) << "Gr\xFC\xDF\n";  // Latin-1
    window->RefreshLogs_Click();
    EXPECT_EQ(window->RichTextBox1->toPlainText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\n"));

    // Clearing empties both the view and the file on disk. An empty log is then not opened, so the
    // open list keeps its one entry.
    window->ClearLogs_Click();
    EXPECT_TRUE(window->RichTextBox1->toPlainText().isEmpty());
    EXPECT_EQ(fs::file_size(logFile), 0u);
    window->ViewLogInNP_Click();
    EXPECT_EQ(opened.size(), 1u);

    window->FilenameRec->setText("/nowhere/pay.txt");
    // A missing report gives a message box naming the path instead of switching tabs.
    window->ViewReport_Click();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"IDMS Report File NOT Found:/nowhere/pay.txt"});

    const fs::path report = program.root() / "pay.txt";
    std::ofstream(report) << "REPORT\n";
    window->FilenameRec->setText(QString::fromStdString(report.string()));
    // An existing report switches to the second tab and shows only its report frame, with the
    // file's contents.
    window->ViewReport_Click();
    EXPECT_EQ(window->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(window->LogsFrame->isHidden());
    EXPECT_FALSE(window->ReportFrame->isHidden());
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "REPORT\n");

    window->VisioFile->setText("/r/pay.vsdx");
    // Both the menu action and the enabled "View Schema" button pass the same visio path to the
    // show-drawing callback.
    window->ViewVisioFile_Click();
    window->cmdView->setEnabled(true);
    QTest::mouseClick(window->cmdView, Qt::LeftButton);  // "View Schema" opens the same drawing
    EXPECT_EQ(drawingsShown, (std::vector<std::string>{"/r/pay.vsdx", "/r/pay.vsdx"}));
}

}  // namespace
