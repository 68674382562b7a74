#pragma once
// The face of a skinned drop-down list. The toolkit's own style paints a
// list that cannot be typed into as a shaded button, which hides the
// background colour a skin gives it; this style paints that face flat in
// the list's background colour, with a thin edge and the arrow in its text
// colour, and leaves everything else to the application's style.

#include <QProxyStyle>

class QComboBox;

namespace qm::look {

class FlatComboStyle : public QProxyStyle {
    Q_OBJECT
public:
    FlatComboStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Gives the list the flat face, once; the style lives as long as the list.
void useFlatFace(QComboBox& combo);

}  // namespace qm::look
