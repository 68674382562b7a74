/*
 * Builds the ouSchedule rule editor with fixed geometry and moves one rule between its controls
 * and EditorSpec. ScheduleXML_Open reads an element into EditorSpec, and SpecToControls shows it.
 * ScheduleXML_Save runs ControlsToSpec, refuses a rule that ruleProblem objects to, and writes
 * EditorSpec out through the engine. The radio handlers only show, hide, enable or disable
 * controls, and are called by hand after each setChecked, since setChecked emits no clicked
 * signal. EditorSpec is the state all these steps share: ControlsToSpec overwrites only the fields
 * of the chosen options, so the rest keep what was last loaded.
 */
#include "schedule/ScheduleEditor.h"

#include "schedule/LocalClock.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"
#include "schedule/RuleCheck.h"
#include "schedule/ScheduleXml.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <chrono>

namespace qm {

namespace {

// Splits the second of the day into hours, minutes and seconds. For 45296, 45296/3600 = 12,
// 45296/60 % 60 = 34 and 45296 % 60 = 56, which gives 12:34:56.
QDateTime toQt(const LocalDateTime& t) {
    const std::int64_t s = t.secondOfDay();
    return QDateTime(QDate(t.year(), t.month(), t.day()),
                     QTime(static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)));
}

// The integer division drops milliseconds, so 12:34:56.789 becomes second 45296 of its day.
LocalDateTime fromQt(const QDateTime& t) {
    const QDate d = t.date();
    return LocalDateTime::fromCalendar(
        std::chrono::year_month_day{std::chrono::year(d.year()), std::chrono::month(static_cast<unsigned>(d.month())),
                                    std::chrono::day(static_cast<unsigned>(d.day()))},
        t.time().msecsSinceStartOfDay() / 1000);
}

// A time picker's value: a time of day on the zero date.
LocalDateTime timeValue(const QTimeEdit* picker) {
    const QTime t = picker->time();
    return LocalDateTime::fromTimeOfDay(t.hour(), t.minute(), t.second());
}

std::int16_t number(const QString& text) { return readNumber<std::int16_t>(text.toStdString()); }

// Unticked 0, ticked 1, greyed 2.
std::int16_t tickState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Inverse of tickState; any value other than 1 or 2 shows as unticked.
Qt::CheckState checkStateOf(std::int16_t tick) {
    return tick == 1 ? Qt::Checked : tick == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

template <typename W>
W* place(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Every label gets the same object name "lbl", so labels cannot be told apart by name.
QLabel* label(QWidget* parent, const char* text, int x, int y, int w = 60) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("lbl");
    l->setGeometry(x, y, w, 20);
    return l;
}

}  // namespace

// Places every control by fixed coordinates with no layout and wires each radio group's idClicked
// to its handler. Only then does it fill the lists and set defaults, because FillScheduleLists
// calls handlers that touch all the controls.
ScheduleEditor::ScheduleEditor(NextTimeEngine& engine, const LocalClock& clock, QWidget* parent)
    : QWidget(parent), engine_(engine), clock_(clock) {
    setObjectName("ouSchedule");
    resize(560, 300);

    auto* frameOccur = place(new QGroupBox("Occurs", this), "frameOccur", 0, 0, 100, 130);
    const char* occurs[] = {"&Daily", "&Weekly", "&Monthly"};
    const char* frames[] = {"Daily", "Weekly", "Monthly"};
    auto* occursGroup = new QButtonGroup(this);
    // Each button's id is its array index, which is the index the handlers receive. All three rule
    // frames get the same geometry, and optOccurs_Click shows one at a time.
    for (int i = 0; i < 3; ++i) {
        optOccurs[i] = place(new QRadioButton(occurs[i], frameOccur), "optOccurs", 10, 25 + 30 * i, 85, 22);
        occursGroup->addButton(optOccurs[i], i);
        frameOccurs[i] = place(new QGroupBox(frames[i], this), "frameOccurs", 105, 0, 450, 130);
    }
    connect(occursGroup, &QButtonGroup::idClicked, this, &ScheduleEditor::optOccurs_Click);

    label(frameOccurs[0], "Every", 10, 30, 40);
    txtNumofDays = place(new QLineEdit("1", frameOccurs[0]), "txtNumofDays", 55, 28, 40, 22);
    label(frameOccurs[0], "Day(s)", 100, 30);

    label(frameOccurs[1], "Every", 10, 30, 40);
    txtOccursWeek = place(new QLineEdit("1", frameOccurs[1]), "txtOccursWeek", 55, 28, 40, 22);
    label(frameOccurs[1], "Week(s) on:", 100, 30, 90);
    const char* days[] = {"", "Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
    for (int i = 1; i <= 7; ++i) {
        // Checkbox i keeps Sunday = 1 to Saturday = 7 for the stored days but is drawn Monday
        // first. Monday (2) gives column 0 at x 10, Saturday (7) column 5, and Sunday (1) column 6
        // at x 382.
        const int column = (i + 5) % 7;  // Monday first, Sunday last
        chkDay[i] = place(new QCheckBox(days[i], frameOccurs[1]), "chkDay", 10 + 62 * column, 65, 60, 22);
        chkDay[i]->setProperty("index", i);
    }

    auto* monthlyGroup = new QButtonGroup(this);
    optMonthly[0] = place(new QRadioButton("Each", frameOccurs[2]), "optMonthly", 10, 30, 60, 22);
    lstMonthlyDays = place(new QComboBox(frameOccurs[2]), "lstMonthlyDays", 75, 28, 55, 22);
    label(frameOccurs[2], "Day Of             Month(s)", 135, 30, 170);
    txtNumofMonths = place(new QLineEdit("1", frameOccurs[2]), "txtNumofMonths", 180, 28, 40, 22);
    optMonthly[1] = place(new QRadioButton("The", frameOccurs[2]), "optMonthly", 10, 70, 60, 22);
    clstMonthlyWeek = place(new QComboBox(frameOccurs[2]), "clstMonthlyWeek", 75, 68, 60, 22);
    clstMonthlyWeekDay = place(new QComboBox(frameOccurs[2]), "clstMonthlyWeekDay", 140, 68, 95, 22);
    label(frameOccurs[2], "of Every", 240, 70, 55);
    lstMonthlyEvery = place(new QComboBox(frameOccurs[2]), "lstMonthlyEvery", 295, 68, 55, 22);
    label(frameOccurs[2], "Month(s)", 355, 70);
    // Both monthly lists accept typed values as well as the listed ones.
    for (QComboBox* typed : {lstMonthlyDays, lstMonthlyEvery}) typed->setEditable(true);
    for (int i = 0; i < 2; ++i) monthlyGroup->addButton(optMonthly[i], i);
    connect(monthlyGroup, &QButtonGroup::idClicked, this, &ScheduleEditor::optMonthly_Click);

    auto* frameDailyFrequency =
        place(new QGroupBox("Daily Frequency", this), "frameDailyFrequency", 0, 135, 555, 85);
    auto* freqGroup = new QButtonGroup(this);
    optFreq[0] = place(new QRadioButton("Occures Once at:", frameDailyFrequency), "optFreq", 10, 22, 130, 22);
    dtpFreqTime = place(new QTimeEdit(frameDailyFrequency), "dtpFreqTime", 145, 22, 90, 22);
    optFreq[1] = place(new QRadioButton("Occures Every:", frameDailyFrequency), "optFreq", 10, 52, 130, 22);
    lstFreqEvery = place(new QComboBox(frameDailyFrequency), "lstFreqEvery", 145, 52, 50, 22);
    clstFreqInterval = place(new QComboBox(frameDailyFrequency), "clstFreqInterval", 200, 52, 60, 22);
    lstFreqEvery->setEditable(true);
    clstFreqInterval->setEditable(true);
    label(frameDailyFrequency, "Starting at:", 320, 22, 80);
    dtpFreqIntervalStart = place(new QTimeEdit(frameDailyFrequency), "dtpFreqIntervalStart", 405, 22, 90, 22);
    label(frameDailyFrequency, "Ending at:", 320, 52, 80);
    dtpFreqIntervalEnd = place(new QTimeEdit(frameDailyFrequency), "dtpFreqIntervalEnd", 405, 52, 90, 22);
    for (int i = 0; i < 2; ++i) freqGroup->addButton(optFreq[i], i);
    connect(freqGroup, &QButtonGroup::idClicked, this, &ScheduleEditor::optFreq_Click);
    // Changing the unit rebuilds the interval list for that unit.
    connect(clstFreqInterval, &QComboBox::currentTextChanged, this, &ScheduleEditor::clstFreqInterval_Change);

    auto* frameDuration = place(new QGroupBox("Duration", this), "frameDuration", 0, 225, 555, 75);
    QLabel* startLabel = label(frameDuration, "&Start Date:", 10, 18, 80);
    dtpDurationStart = place(new QDateTimeEdit(frameDuration), "dtpDurationStart", 10, 42, 170, 22);
    // The &S mnemonic on the label moves the focus to the start picker.
    startLabel->setBuddy(dtpDurationStart);
    auto* endGroup = new QButtonGroup(this);
    opDurationEnd[0] = place(new QRadioButton("&End Date:", frameDuration), "opDurationEnd", 250, 18, 110, 22);
    dtpDurationEnd = place(new QDateTimeEdit(frameDuration), "dtpDurationEnd", 365, 18, 170, 22);
    opDurationEnd[1] = place(new QRadioButton("No End D&ate:", frameDuration), "opDurationEnd", 250, 45, 110, 22);
    for (int i = 0; i < 2; ++i) endGroup->addButton(opDurationEnd[i], i);
    connect(endGroup, &QButtonGroup::idClicked, this, &ScheduleEditor::opDurationEnd_Click);
    for (QDateTimeEdit* picker : {dtpDurationStart, dtpDurationEnd}) picker->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
    // Time pickers start at midnight, so an untouched picker yields second 0 of the day.
    for (QTimeEdit* picker : {dtpFreqTime, dtpFreqIntervalStart, dtpFreqIntervalEnd}) {
        picker->setDisplayFormat("HH:mm:ss");
        picker->setTime(QTime(0, 0));
    }

    // Only these three count boxes get the digit filter; the editable lists are not filtered.
    for (QLineEdit* box : {txtNumofDays, txtOccursWeek, txtNumofMonths}) box->installEventFilter(this);
    FillScheduleLists();
}

bool ScheduleEditor::eventFilter(QObject* watched, QEvent* event) {
    // Typed keys: control characters and digits pass; pasted text is not filtered.
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key. Example: "a" (0x61) is dropped, while "5", Backspace
        // (0x08) and keys with no text, such as arrows, pass.
        if (!text.isEmpty() && text[0].unicode() > 25 && !(text[0] >= u'0' && text[0] <= u'9')) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ScheduleEditor::FillScheduleLists() {
    lstFreqEvery->setEditText("");
    clstFreqInterval->setEditText("");
    lstMonthlyDays->setEditText("");
    lstMonthlyEvery->setEditText("");
    clstMonthlyWeek->addItems({"1st", "2nd", "3rd", "4th", "Last"});
    clstMonthlyWeekDay->addItems(
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Day", "Weekday", "Weekend"});
    clstFreqInterval->addItems({"Hour", "Min"});
    for (int n = 1; n <= 12; ++n) lstMonthlyEvery->addItem(QString::number(n));
    // Fills lstFreqEvery for the unit now current, unless the list already holds that many
    // entries.
    clstFreqInterval_Change();
    for (int n = 1; n <= 28; ++n) lstMonthlyDays->addItem(QString::number(n));
    // Every list starts with no entry chosen. A monthly ordinal or weekday left at index -1 is
    // what ruleProblem refuses as unchosen.
    for (QComboBox* list : {clstMonthlyWeek, clstMonthlyWeekDay, clstFreqInterval, lstFreqEvery, lstMonthlyEvery,
                            lstMonthlyDays})
        list->setCurrentIndex(-1);

    // setChecked emits no clicked signal, so each handler is called by hand. This brings the
    // visible and enabled controls in line with the defaults: Daily, once a day, no end date, and
    // each day of the month.
    optOccurs[0]->setChecked(true);
    optOccurs_Click(0);
    optFreq[0]->setChecked(true);
    optFreq_Click(0);
    opDurationEnd[1]->setChecked(true);
    opDurationEnd_Click(1);
    optMonthly[0]->setChecked(true);
    optMonthly_Click(0);

    const LocalDateTime now = clock_.now();
    dtpDurationStart->setDateTime(toQt(now));
    // The end picker defaults to one day after now and stays disabled while No End Date is chosen.
    dtpDurationEnd->setDateTime(toQt(now.addDays(1)));
}

void ScheduleEditor::optOccurs_Click(int index) {
    // All three frames share one place; only the chosen one is visible and raised above the
    // others.
    for (int i = 0; i < 3; ++i) frameOccurs[i]->setVisible(i == index);
    frameOccurs[index]->raise();
}

void ScheduleEditor::optFreq_Click(int index) {
    // Once-a-day enables only its time; the interval form enables its count, unit and time window
    // instead.
    const bool once = index == 0;
    dtpFreqTime->setEnabled(once);
    for (QWidget* w : std::initializer_list<QWidget*>{lstFreqEvery, clstFreqInterval, dtpFreqIntervalStart,
                                                       dtpFreqIntervalEnd})
        w->setEnabled(!once);
}

void ScheduleEditor::optMonthly_Click(int index) {
    const bool each = index == 0;
    lstMonthlyDays->setEnabled(each);
    txtNumofMonths->setEnabled(each);
    for (QWidget* w : std::initializer_list<QWidget*>{clstMonthlyWeek, clstMonthlyWeekDay, lstMonthlyEvery})
        w->setEnabled(!each);
}

// Index 0 is End Date, the only choice that uses the end picker.
void ScheduleEditor::opDurationEnd_Click(int index) { dtpDurationEnd->setEnabled(index == 0); }

void ScheduleEditor::clstFreqInterval_Change() {
    // 1 to 12 hours, or 1 to 60 minutes (no unit chosen counts as minutes);
    // the interval typed or chosen stays.
    const int last = clstFreqInterval->currentText() == "Hour" ? 12 : 60;
    // A list already sized for the unit is left alone and keeps its choice.
    if (lstFreqEvery->count() == last) return;
    const QString text = lstFreqEvery->currentText();
    // Blocks lstFreqEvery's signals while it is cleared and refilled, so the clear does not report
    // a changed text.
    const QSignalBlocker quiet(lstFreqEvery);
    lstFreqEvery->clear();
    for (int n = 1; n <= last; ++n) lstFreqEvery->addItem(QString::number(n));
    // A value not in the new list, such as 30 after switching to Hour, gives index -1, and
    // setEditText then puts the typed 30 back.
    lstFreqEvery->setCurrentIndex(lstFreqEvery->findText(text));
    lstFreqEvery->setEditText(text);
}

void ScheduleEditor::ControlsToSpec() {
    ScheduleSpec& s = EditorSpec;
    // Only the fields of the chosen options are written; the others keep what EditorSpec held
    // before, such as the values of an opened element.
    if (optOccurs[0]->isChecked()) {
        s.Occurrence = kOccursDaily;
        s.Occurs_DailyNum = number(txtNumofDays->text());
    }
    if (optOccurs[1]->isChecked()) {
        s.Occurrence = kOccursWeekly;
        s.Occurs_WeeklyNum = number(txtOccursWeek->text());
        for (int i = 1; i <= 7; ++i) s.Occurs_Weekly_Days[i - 1] = tickState(chkDay[i]);
    }
    if (optOccurs[2]->isChecked()) {
        s.Occurrence = kOccursMonthly;
        if (optMonthly[0]->isChecked()) {
            s.Occurs_MonthlyOption = 0;
            s.Occurs_Monthly_Each_Day = number(lstMonthlyDays->currentText());
            s.Occurs_Monthly_Each_Num = number(txtNumofMonths->text());
        } else {
            s.Occurs_MonthlyOption = 1;
            // Indexes are stored as they are. The ordinal runs 0 to 4, with 4 for Last. The
            // weekday runs 0 to 9, with 7 for Day, 8 for Weekday and 9 for Weekend. Either is -1
            // when nothing is chosen.
            s.Occurs_Monthly_Every_Week = clstMonthlyWeek->currentIndex();
            s.Occurs_Monthly_Every_WeekDay = clstMonthlyWeekDay->currentIndex();
            s.Occurs_Monthly_Every_Num = readWholeNumber<std::int16_t>(lstMonthlyEvery->currentText().toStdString());
        }
    }
    if (optFreq[0]->isChecked()) {
        s.Freq_Option = 0;
        // The once time is kept twice: as a time of day on the zero date, and split into its
        // minute plus the hour and afternoon flag that toTwelveHour returns.
        s.Freq_Once_Time = timeValue(dtpFreqTime);
        s.Freq_Once_Min = static_cast<std::int16_t>(dtpFreqTime->time().minute());
        const TwelveHour h = toTwelveHour(dtpFreqTime->time().hour());
        s.Freq_Once_Hr = h.hour;
        s.Freq_Once_AMPM = h.afternoon;
    } else {
        s.Freq_Option = 1;
        s.Freq_Every_Interval = number(lstFreqEvery->currentText());
        // 0 is Hour, 1 is Min, and -1 means no unit was chosen.
        s.Freq_Every_Interval_HrMin = clstFreqInterval->currentIndex();
        s.Freq_Every_StartTime = timeValue(dtpFreqIntervalStart);
        s.Freq_Every_StartMin = static_cast<std::int16_t>(dtpFreqIntervalStart->time().minute());
        const TwelveHour start = toTwelveHour(dtpFreqIntervalStart->time().hour());
        s.Freq_Every_StartHr = start.hour;
        s.Freq_Every_Startampm = start.afternoon;
        s.Freq_Every_EndTime = timeValue(dtpFreqIntervalEnd);
        s.Freq_Every_EndMin = static_cast<std::int16_t>(dtpFreqIntervalEnd->time().minute());
        const TwelveHour end = toTwelveHour(dtpFreqIntervalEnd->time().hour());
        s.Freq_Every_EndHr = end.hour;
        s.Freq_Every_Endampm = end.afternoon;
    }
    // The start date is stored whole and again as separate day, month and year.
    s.Duration_Start_Date = fromQt(dtpDurationStart->dateTime());
    s.Duration_Start_Day = static_cast<std::int16_t>(s.Duration_Start_Date.day());
    s.Duration_Start_Month = static_cast<std::int16_t>(s.Duration_Start_Date.month());
    s.Duration_Start_Year = static_cast<std::int16_t>(s.Duration_Start_Date.year());
    s.Duration_End_Option = opDurationEnd[1]->isChecked() ? 1 : 0;
    // The end date is stored even when No End Date is chosen; Duration_End_Option tells which one
    // applies.
    s.Duration_End_Date = fromQt(dtpDurationEnd->dateTime());
    s.Duration_End_Day = static_cast<std::int16_t>(s.Duration_End_Date.day());
    s.Duration_End_Month = static_cast<std::int16_t>(s.Duration_End_Date.month());
    s.Duration_End_Year = static_cast<std::int16_t>(s.Duration_End_Date.year());
}

void ScheduleEditor::SpecToControls() {
    const ScheduleSpec& s = EditorSpec;
    // Occurrence indexes the Daily, Weekly and Monthly buttons directly; a value outside 0 to 2
    // shows Daily.
    const int occurs = s.Occurrence >= 0 && s.Occurrence <= 2 ? s.Occurrence : 0;
    optOccurs[occurs]->setChecked(true);
    optOccurs_Click(occurs);
    // The fields of every rule form are loaded, not only the chosen one, so switching forms shows
    // the stored values.
    txtNumofDays->setText(QString::number(s.Occurs_DailyNum));
    txtOccursWeek->setText(QString::number(s.Occurs_WeeklyNum));
    for (int i = 1; i <= 7; ++i) chkDay[i]->setCheckState(checkStateOf(s.Occurs_Weekly_Days[i - 1]));
    // Any non-zero option shows the "The" form; 0 shows the "Each" form.
    if (s.Occurs_MonthlyOption != 0) {
        optMonthly[1]->setChecked(true);
        optMonthly_Click(1);
        clstMonthlyWeek->setCurrentIndex(s.Occurs_Monthly_Every_Week);
        clstMonthlyWeekDay->setCurrentIndex(s.Occurs_Monthly_Every_WeekDay);
        lstMonthlyEvery->setEditText(QString::number(s.Occurs_Monthly_Every_Num));
    } else {
        optMonthly[0]->setChecked(true);
        optMonthly_Click(0);
        lstMonthlyDays->setEditText(QString::number(s.Occurs_Monthly_Each_Day));
        txtNumofMonths->setText(QString::number(s.Occurs_Monthly_Each_Num));
    }
    const int freq = s.Freq_Option != 0 ? 1 : 0;
    optFreq[freq]->setChecked(true);
    optFreq_Click(freq);
    // Only the time part of each stored once, start and end value is shown.
    dtpFreqTime->setTime(toQt(s.Freq_Once_Time).time());
    lstFreqEvery->setEditText(QString::number(s.Freq_Every_Interval));
    clstFreqInterval->setCurrentIndex(s.Freq_Every_Interval_HrMin);
    dtpFreqIntervalStart->setTime(toQt(s.Freq_Every_StartTime).time());
    dtpFreqIntervalEnd->setTime(toQt(s.Freq_Every_EndTime).time());
    dtpDurationStart->setDateTime(toQt(s.Duration_Start_Date));
    dtpDurationEnd->setDateTime(toQt(s.Duration_End_Date));
    const int end = s.Duration_End_Option != 0 ? 1 : 0;
    opDurationEnd[end]->setChecked(true);
    opDurationEnd_Click(end);
}

XmlElement ScheduleEditor::ScheduleXML_Save() {
    ControlsToSpec();
    // When this throws, EditorSpec already holds the refused values, and nothing is written.
    if (const auto problem = ruleProblem(EditorSpec)) throw RuleRefused(*problem);
    return WriteScheduleXml(engine_, EditorSpec);
}

void ScheduleEditor::ScheduleXML_Open(const XmlElement& element) {
    opened_ = element;
    // EditorSpec is replaced whole before the controls are set from it.
    EditorSpec = ReadScheduleXml(element, clock_);
    SpecToControls();
}

}  // namespace qm
