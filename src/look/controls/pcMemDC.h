#pragma once
// The progress bar's off-screen buffer: reused while a drawing fits in it,
// made anew at exactly the drawing's size when the control grows past it.

#include <QImage>

class QPainter;

namespace qm::look {

class pcMemDC {
public:
    // The buffer for a drawing of this size; nullptr when it cannot be made.
    QImage* hdc(int width, int height);
    // Copies the buffer's rectangle to the target; a width or height of 0
    // or less stands for the buffer's whole width or height.
    void Draw(QPainter& target, int xSrc, int ySrc, int widthSrc, int heightSrc, int xDst, int yDst) const;

    int width() const { return buffer_.width(); }
    int height() const { return buffer_.height(); }

private:
    void CreateBuffer(int width, int height);
    void DestroyBuffer() { buffer_ = QImage(); }

    QImage buffer_;
};

}  // namespace qm::look
