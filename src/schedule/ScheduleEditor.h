#pragma once
// ouSchedule: the control that edits one schedule rule and hands it over
// as a schedule element with its first run time computed.

#include "schedule/ScheduleSpec.h"
#include "schedule/XmlElement.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace qm {

class LocalClock;
class NextTimeEngine;

// No Q_OBJECT: the rule headers are beyond moc, and the control needs no signals.
class ScheduleEditor : public QWidget {
public:
    ScheduleEditor(NextTimeEngine& engine, const LocalClock& clock, QWidget* parent = nullptr);

    // Copies the controls into EditorSpec and returns it as an element. A
    // count that does not fit or an unreadable month count throws; EditorSpec
    // then keeps what was copied before. A rule that cannot run throws
    // RuleRefused with a message naming the field.
    XmlElement ScheduleXML_Save();
    // Loads an element into EditorSpec and the controls.
    void ScheduleXML_Open(const XmlElement& element);

    const ScheduleSpec& editorSpec() const { return EditorSpec; }

    // The controls, for the host window and tests.
    QRadioButton* optOccurs[3];
    QGroupBox* frameOccurs[3];
    QLineEdit* txtNumofDays;
    QLineEdit* txtOccursWeek;
    QLineEdit* txtNumofMonths;
    std::array<QCheckBox*, 8> chkDay{};  // 1 Sunday to 7 Saturday
    QRadioButton* optMonthly[2];
    QComboBox* lstMonthlyDays;
    QComboBox* clstMonthlyWeek;
    QComboBox* clstMonthlyWeekDay;
    QComboBox* lstMonthlyEvery;
    QRadioButton* optFreq[2];
    QTimeEdit* dtpFreqTime;
    QComboBox* lstFreqEvery;
    QComboBox* clstFreqInterval;
    QTimeEdit* dtpFreqIntervalStart;
    QTimeEdit* dtpFreqIntervalEnd;
    QDateTimeEdit* dtpDurationStart;
    QRadioButton* opDurationEnd[2];
    QDateTimeEdit* dtpDurationEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillScheduleLists();
    void ControlsToSpec();
    void SpecToControls();
    void optOccurs_Click(int index);
    void optFreq_Click(int index);
    void optMonthly_Click(int index);
    void opDurationEnd_Click(int index);
    void clstFreqInterval_Change();

    NextTimeEngine& engine_;
    const LocalClock& clock_;
    ScheduleSpec EditorSpec;
    XmlElement opened_;
};

}  // namespace qm
