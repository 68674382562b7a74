/*
 * Reads and sets a control's Tag property, sorts the control into a ControlKind by its Qt class,
 * and sets or reads its text and background colours through its palette. Text boxes, item views
 * and combo boxes keep text on the Text role and background on Base. Other controls use their own
 * foreground and background roles. ImageControl pictures take no colour. Setting either colour on
 * a combo box first gives it the flat face so the colours show.
 */
#include "look/controls/ControlTag.h"

#include "look/controls/FlatComboStyle.h"
#include "look/controls/ImageControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace qm::look {

void setTag(QWidget& control, const QString& tag) { control.setProperty("Tag", tag); }

QString tagOf(const QWidget& control) { return control.property("Tag").toString(); }

ControlKind kindOf(const QWidget& control) {
    if (qobject_cast<const ImageControl*>(&control)) return ControlKind::Image;
    if (qobject_cast<const QLabel*>(&control)) return ControlKind::Label;
    if (qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QTextEdit*>(&control) ||
        qobject_cast<const QPlainTextEdit*>(&control))
        return ControlKind::TextBox;
    if (qobject_cast<const QComboBox*>(&control)) return ControlKind::ComboBox;
    // QAbstractItemView covers list, table and tree views alike.
    if (qobject_cast<const QAbstractItemView*>(&control)) return ControlKind::ListBox;
    return ControlKind::Other;
}

namespace {

// Boxes keep their text on the Base role; everything else on its window role.
bool isBox(const QWidget& control) {
    const auto kind = kindOf(control);
    return kind == ControlKind::TextBox || kind == ControlKind::ListBox || kind == ControlKind::ComboBox;
}

}  // namespace

bool setTextColour(QWidget& control, const QColor& colour) {
    if (kindOf(control) == ControlKind::Image) return false;
    if (auto* combo = qobject_cast<QComboBox*>(&control)) useFlatFace(*combo);
    QPalette palette = control.palette();
    // A disabled control shows the same colour faded, so it reads as greyed
    // on any skin's ground.
    QColor faded = colour;
    // Alpha 110 of 255 leaves the disabled text at about 43 percent opacity.
    faded.setAlpha(110);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor& shown = group == QPalette::Disabled ? faded : colour;
        palette.setColor(group, isBox(control) ? QPalette::Text : control.foregroundRole(), shown);
        // A box also gets the colour on WindowText, so text it draws with that role matches its
        // entered text.
        if (isBox(control)) palette.setColor(group, QPalette::WindowText, shown);
    }
    control.setPalette(palette);
    return true;
}

bool setBackColour(QWidget& control, const QColor& colour) {
    if (kindOf(control) == ControlKind::Image) return false;
    // A drop-down list shows its background only with the flat face.
    if (auto* combo = qobject_cast<QComboBox*>(&control)) useFlatFace(*combo);
    QPalette palette = control.palette();
    // Without a colour group, the colour is set for every group, so a disabled control keeps the
    // same background.
    palette.setColor(isBox(control) ? QPalette::Base : control.backgroundRole(), colour);
    control.setPalette(palette);
    // Other widgets paint their background role only with auto-fill on, while boxes paint Base
    // themselves.
    if (!isBox(control)) control.setAutoFillBackground(true);
    return true;
}

QColor textColourOf(const QWidget& control) {
    // Reads the same role that setTextColour writes, chosen by the same box test.
    return control.palette().color(isBox(control) ? QPalette::Text : control.foregroundRole());
}

QColor backColourOf(const QWidget& control) {
    return control.palette().color(isBox(control) ? QPalette::Base : control.backgroundRole());
}

}  // namespace qm::look
