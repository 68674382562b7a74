/*
 * Paints one pixmap over a translucent background, either stretched to fill the widget or at its
 * own size from the top-left corner. Under OwnSize, the widget resizes itself to each non-null
 * picture it is given.
 */
#include "look/controls/ImageControl.h"

#include <QPainter>

namespace qm::look {

ImageControl::ImageControl(Fit fit, QWidget* parent) : QWidget(parent), fit_(fit) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageControl::setPicture(const QPixmap& picture) {
    picture_ = picture;
    if (fit_ == Fit::OwnSize && !picture_.isNull()) resize(picture_.size());
    repaint();
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (fit_ == Fit::Stretch)
        painter.drawPixmap(rect(), picture_);
    else
        painter.drawPixmap(0, 0, picture_);
}

}  // namespace qm::look
