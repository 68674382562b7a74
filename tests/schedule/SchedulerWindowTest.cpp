// The rule editor control and the scheduler window, offscreen.

#include "core/RunLock.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"
#include "schedule/BatchDrawing.h"
#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"
#include "schedule/ScheduleEditor.h"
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
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

using namespace qm;
namespace fs = std::filesystem;

namespace {

const FixedClock kClock(readDateTime("2009-01-10 08:15:42"));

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
    for (const Case& c : {Case{{12, 30}, 12, 0}, Case{{0, 15}, 0, 0}, Case{{23, 45}, 11, 1}}) {
        editor.dtpFreqTime->setTime(c.time);
        editor.ScheduleXML_Save();
        EXPECT_EQ(editor.editorSpec().Freq_Once_Hr, c.hour);
        EXPECT_EQ(editor.editorSpec().Freq_Once_AMPM, c.afternoon);
    }

    editor.optOccurs[2]->click();
    editor.optMonthly[1]->click();
    editor.lstMonthlyEvery->setCurrentIndex(1);
    editor.ScheduleXML_Save();
    EXPECT_EQ(editor.editorSpec().Occurs_Monthly_Every_Week, -1);
    EXPECT_EQ(editor.editorSpec().Occurs_Monthly_Every_Num, 2);
    editor.lstMonthlyEvery->setEditText("");
    EXPECT_THROW(editor.ScheduleXML_Save(), NumberTextError);

    editor.optOccurs[1]->click();
    editor.chkDay[2]->setCheckState(Qt::PartiallyChecked);
    editor.chkDay[3]->setChecked(true);
    editor.ScheduleXML_Save();
    EXPECT_EQ(editor.editorSpec().Occurs_Weekly_Days[1], 2);
    EXPECT_EQ(editor.editorSpec().Occurs_Weekly_Days[2], 1);
    editor.txtOccursWeek->setText("40000");
    EXPECT_THROW(editor.ScheduleXML_Save(), NumberOverflowError);
}

TEST(ScheduleEditorTest, TheCountBoxesDropLettersAndOpenRestoresASavedRule) {
    NextTimeEngine engine(kClock);
    ScheduleEditor editor(engine, kClock);
    editor.txtNumofDays->clear();
    QTest::keyClicks(editor.txtNumofDays, "1a2");
    EXPECT_EQ(editor.txtNumofDays->text(), "12");

    editor.optFreq[1]->click();
    editor.clstFreqInterval->setCurrentIndex(1);
    editor.lstFreqEvery->setCurrentIndex(4);
    const XmlElement saved = editor.ScheduleXML_Save();
    const ScheduleSpec before = editor.editorSpec();

    ScheduleEditor other(engine, kClock);
    other.ScheduleXML_Open(saved);
    EXPECT_TRUE(other.optFreq[1]->isChecked());
    EXPECT_TRUE(other.dtpFreqIntervalStart->isEnabled());
    EXPECT_EQ(other.txtNumofDays->text(), "12");
    other.ScheduleXML_Save();
    EXPECT_EQ(other.editorSpec().Freq_Every_Interval, before.Freq_Every_Interval);
    EXPECT_EQ(other.editorSpec().Occurs_DailyNum, 12);
}

struct NoDrawing : BatchDrawing {
    fs::path DrawBatchSchemas(const db::Connection&, const fs::path&, const YieldHook&) override { return {}; }
};

class SchedulerWindowTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    look::SkinState skin;
    look::SkinsAndColors skins{skin, program.root() / "Skins", log, ui};
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::LookContext lookContext{skins, pictures, registry};
    QMainWindow mainWindow;
    QMdiArea* area = new QMdiArea(&mainWindow);
    NextTimeEngine engine{kClock};
    SchedulerValues values;
    RunLock lock;
    NoDrawing drawing;
    std::vector<std::string> opened, drawingsShown;
    SchedulerWindow* window = nullptr;

    SchedulerWindowTest() {
        skins.LoadColors();
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 640);
        mainWindow.show();
    }

    void open() {
        window = new SchedulerWindow(lookContext, SchedulerWindowServices{
                                                      program.folder(), db, log, ui, {}, values, engine, kClock, lock,
                                                      drawing, [this](const std::string& p) { drawingsShown.push_back(p); },
                                                      [this](const fs::path& p) { opened.push_back(p.string()); },
                                                      {}, {}});
        window->Form_Load(*area);
    }

    std::vector<std::string> rootTexts(QTreeWidget* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->topLevelItemCount(); ++i) out.push_back(t->topLevelItem(i)->text(0).toStdString());
        return out;
    }
};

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
    EXPECT_TRUE(ui.boxes().empty());

    const fs::path shot = fs::path(QM_SCREENSHOT_DIR) / "scheduler.png";
    fs::create_directories(shot.parent_path());
    window->grab().save(QString::fromStdString(shot.string()));
}

TEST_F(SchedulerWindowTest, CreateStoresTheListedTimesAndTheTreesShowThem) {
    open();
    window->txtName->setText("Nightly");
    window->txtTel->setText("555");
    window->FilenameRec->setText("/reports/pay.txt");
    window->cmdAdd_Click();
    EXPECT_EQ(db.query("SELECT * FROM schedules").size(), 3u);
    EXPECT_EQ(rootTexts(window->tvwDorvane), (std::vector<std::string>(3, "Nightly")));
    EXPECT_EQ(window->tvwDorvane->currentItem(), window->tvwDorvane->topLevelItem(0));

    QTreeWidgetItem* root = window->tvwDorvane->topLevelItem(1);
    emit window->tvwDorvane->itemClicked(root, 0);
    EXPECT_EQ(window->lblElement->text(), "2");
    EXPECT_EQ(window->cmdAdd->text(), "Update");
    EXPECT_EQ(window->VisioFile->text(), " ");
    EXPECT_EQ(window->txtNextSchedule2->text(), window->lstFuture->item(1)->text());

    window->ProcessedOption[0]->setChecked(true);
    window->cmdAdd_Click();
    ASSERT_EQ(rootTexts(window->tvwDorvane1), std::vector<std::string>{"Nightly"}) << ui.texts().back();
    EXPECT_EQ(window->tvwDorvane1->topLevelItem(0)->child(3)->text(0), "YES");

    window->Text1->setText("yes");
    window->search_Click();
    EXPECT_EQ(window->tvwDorvane1->currentItem(), window->tvwDorvane1->topLevelItem(0)->child(3));
    EXPECT_EQ(window->BrisleButton1->text(), "Next");
}

TEST_F(SchedulerWindowTest, StartStopAndClosingAsksOnlyWhileStarted) {
    open();
    window->mnu_RunSchedules_Click();
    EXPECT_FALSE(window->mnu_RunSchedules->isEnabled());
    EXPECT_TRUE(window->Timer3->isActive());
    ui.planAnswer(Answer::No);
    EXPECT_FALSE(window->unload());
    EXPECT_TRUE(window->Timer3->isActive());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Schedules are running. Exit Anyway?"});

    window->mnu_stopSchedules_Click();
    EXPECT_FALSE(window->Timer3->isActive());
    EXPECT_TRUE(window->unload());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(SchedulerWindowTest, LogAndReportViews) {
    fs::create_directories(program.folder().auditLogs());
    const fs::path logFile = program.folder().auditLogs() / "Logfile.txt";
    std::ofstream(logFile) << "line one\n";
    open();
    EXPECT_EQ(window->RichTextBox1->toPlainText(), "line one\n");
    window->ViewLogInNP_Click();
    EXPECT_EQ(opened, std::vector<std::string>{logFile.string()});

    window->ClearLogs_Click();
    EXPECT_TRUE(window->RichTextBox1->toPlainText().isEmpty());
    EXPECT_EQ(fs::file_size(logFile), 0u);
    window->ViewLogInNP_Click();
    EXPECT_EQ(opened.size(), 1u);

    window->FilenameRec->setText("/nowhere/pay.txt");
    window->ViewReport_Click();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"IDMS Report File NOT Found:/nowhere/pay.txt"});

    const fs::path report = program.root() / "pay.txt";
    std::ofstream(report) << "REPORT\n";
    window->FilenameRec->setText(QString::fromStdString(report.string()));
    window->ViewReport_Click();
    EXPECT_EQ(window->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(window->LogsFrame->isHidden());
    EXPECT_FALSE(window->ReportFrame->isHidden());
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "REPORT\n");

    window->VisioFile->setText("/r/pay.vsdx");
    window->ViewVisioFile_Click();
    window->cmdView->setEnabled(true);
    QTest::mouseClick(window->cmdView, Qt::LeftButton);  // "View Schema" opens the same drawing
    EXPECT_EQ(drawingsShown, (std::vector<std::string>{"/r/pay.vsdx", "/r/pay.vsdx"}));
}

}  // namespace
