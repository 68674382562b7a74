#pragma once
// What the skin operations read and set on a control: its Tag text (kept
// in the widget's "Tag" property), its kind, and its text and background
// colours.

#include "look/skin/Colour.h"
#include "look/skin/SkinTarget.h"

#include <QColor>
#include <QString>

class QWidget;

namespace qm::look {

void setTag(QWidget& control, const QString& tag);
QString tagOf(const QWidget& control);

ControlKind kindOf(const QWidget& control);

// A control's text and background colours; false for a control that has
// none (a picture).
bool setTextColour(QWidget& control, const QColor& colour);
bool setBackColour(QWidget& control, const QColor& colour);
QColor textColourOf(const QWidget& control);
QColor backColourOf(const QWidget& control);

inline QColor toQColor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

}  // namespace qm::look
