#pragma once
// The colour dialog the main window keeps: the colour it starts from is
// set before it is shown and read after; it keeps the last colour between
// showings.

#include <QColor>

class QWidget;

namespace qm::look {

class ColourDialog {
public:
    virtual ~ColourDialog() = default;

    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    // Shows the dialog, modal, starting from color(); false when the user
    // cancelled, and color() is then unchanged.
    virtual bool showColor(QWidget* parent);

private:
    QColor color_ = Qt::black;
};

}  // namespace qm::look
