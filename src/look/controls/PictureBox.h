#pragma once
// A picture box: shows a picture at its top left corner, unscaled, and
// holds other controls. It tells its mouse presses, moves and releases
// with the pointer position and the buttons held, and reads the colour of
// one pixel of its picture.

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace qm::look {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    // The picture's colour at the point; nullopt outside the picture.
    std::optional<QColor> pixelAt(QPoint point) const;

signals:
    // button: the one that changed; buttons: all that are held after the event.
    void pressed(QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons);
    void moved(QPoint point, Qt::MouseButtons buttons);
    void released(QPoint point, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QImage image_;
};

}  // namespace qm::look
