/*
 * Holds one RGB32 image. hdc resizes it through bufferSizeFor, and Draw copies a rectangle of it
 * to a painter. The image's own width and height serve as the current size, so no separate size is
 * stored.
 */
#include "look/controls/pcMemDC.h"

#include "look/controls/ProgressGeometry.h"

#include <QPainter>

namespace qm::look {

QImage* pcMemDC::hdc(int width, int height) {
    const BufferSize wanted = bufferSizeFor({buffer_.width(), buffer_.height()}, width, height);
    if (wanted != BufferSize{buffer_.width(), buffer_.height()}) CreateBuffer(wanted.width, wanted.height);
    return buffer_.isNull() ? nullptr : &buffer_;
}

void pcMemDC::CreateBuffer(int width, int height) {
    DestroyBuffer();
    // A zero or negative size leaves the buffer null, and hdc then returns nullptr.
    if (width <= 0 || height <= 0) return;
    buffer_ = QImage(width, height, QImage::Format_RGB32);
}

void pcMemDC::Draw(QPainter& target, int xSrc, int ySrc, int widthSrc, int heightSrc, int xDst, int yDst) const {
    if (buffer_.isNull()) return;
    const int w = widthSrc > 0 ? widthSrc : buffer_.width();
    const int h = heightSrc > 0 ? heightSrc : buffer_.height();
    target.drawImage(QPoint(xDst, yDst), buffer_, QRect(xSrc, ySrc, w, h));
}

}  // namespace qm::look
