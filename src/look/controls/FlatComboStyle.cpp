/*
 * Repaints a non-editable combo box as a flat rectangle filled with its Base colour, with a faint
 * edge and a down arrow in its Text colour. It also draws the chosen text in that Text colour.
 * Every other control, and any editable combo box, goes to the wrapped style unchanged.
 * useFlatFace installs one such style per combo box, owned by that box.
 */
#include "look/controls/FlatComboStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace qm::look {

// Wraps a new instance of the application's current style, created by name; the proxy takes
// ownership of that instance.
FlatComboStyle::FlatComboStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void FlatComboStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || combo->editable) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    const QRect face = option->rect;
    painter->fillRect(face, option->palette.brush(QPalette::Base));
    QColor edge = option->palette.color(QPalette::Text);
    // The edge is stronger while the list has focus, at alpha 200 against 110.
    edge.setAlpha(option->state & State_HasFocus ? 200 : 110);
    painter->setPen(edge);
    // A one-pixel pen reaches one pixel past the rectangle's right and bottom, so the rectangle is
    // shrunk by one to stay inside the face.
    painter->drawRect(face.adjusted(0, 0, -1, -1));

    QStyleOption arrow = *option;
    // The arrow is drawn 3 pixels inside the style's arrow area on every side.
    arrow.rect = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget).adjusted(3, 3, -3, -3);
    // Styles differ in which role colours the arrow, so both roles take the text colour.
    for (const auto role : {QPalette::ButtonText, QPalette::WindowText})
        arrow.palette.setColor(role, option->palette.color(QPalette::Text));
    drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    painter->restore();
}

void FlatComboStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || !combo || combo->editable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The chosen text in the list's text colour, not a button's.
    QStyleOptionComboBox label = *combo;
    label.palette.setColor(QPalette::ButtonText, combo->palette.color(QPalette::Text));
    QProxyStyle::drawControl(element, &label, painter, widget);
}

void useFlatFace(QComboBox& combo) {
    // A list that already has the flat face keeps it, and no second style is made.
    if (qobject_cast<FlatComboStyle*>(combo.style())) return;
    auto* style = new FlatComboStyle;
    style->setParent(&combo);
    combo.setStyle(style);
}

}  // namespace qm::look
