#pragma once
// An image control: shows one picture, either stretched to the control's
// size (the picture of a picture button) or at the picture's own size, the
// control taking that size (close and minimise pictures).

#include <QPixmap>
#include <QWidget>

namespace qm::look {

class ImageControl : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, OwnSize };
    explicit ImageControl(Fit fit, QWidget* parent = nullptr);

    // Shares the picture given (no copy), so a cached picture stays one object.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    Fit fit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fit fit_;
    QPixmap picture_;
};

}  // namespace qm::look
