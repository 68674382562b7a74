#pragma once
// Every control carries a Tag text and a kind that the skin operations
// read; the tag lives in the widget's "Tag" property.

#include "look/Colour.h"
#include "look/SkinTarget.h"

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

inline QColor toQColor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

}  // namespace qm::look
