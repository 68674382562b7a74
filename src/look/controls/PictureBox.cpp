/*
 * Shows a picture unscaled at its top left and turns each mouse press, move and release into a
 * signal carrying the point and the buttons. setPicture keeps a QImage copy beside the pixmap, so
 * pixelAt reads colours without converting the picture on each call.
 */
#include "look/controls/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace qm::look {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // pixelAt reads only this image, so the pixmap and the image must always be set together.
    image_ = picture.toImage();
    update();
}

std::optional<QColor> PictureBox::pixelAt(QPoint point) const {
    if (!image_.valid(point)) return std::nullopt;
    return image_.pixelColor(point);
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button(), event->buttons());
    event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint(), event->buttons());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint(), event->button());
    event->accept();
}

}  // namespace qm::look
