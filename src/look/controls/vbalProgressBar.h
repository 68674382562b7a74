#pragma once
// The progress bar control: draws its whole face itself (background, bar,
// caption in two colours split at the bar's edge, border) into an
// off-screen buffer, and redraws at once whenever a property changes, so a
// long loop sees the new face before its next step. Values are not checked:
// only the drawing and Percent hold them to the range.

#include "look/controls/pcMemDC.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace qm::look {

class vbalProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit vbalProgressBar(QWidget* parent = nullptr);

    // Background picture; tiled (mode 1) or stretched (any other mode).
    const QPixmap& Picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    // The surface's colour; a new control has the button-face colour.
    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);
    // Border look: 0 flat, 1 thin three-dimensional, 2 thick.
    int Appearance() const { return appearance_; }
    void setAppearance(int appearance);
    // 0 no border, 1 sunken, 2 raised.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    QColor BarColor() const { return barColor_; }
    void setBarColor(const QColor& colour);
    QColor BarForeColor() const { return barForeColor_; }
    void setBarForeColor(const QColor& colour);
    const QPixmap& BarPicture() const { return barPicture_; }
    void setBarPicture(const QPixmap& picture);
    // 0 stretch, 1 tile.
    int BarPictureMode() const { return barPictureMode_; }
    void setBarPictureMode(int mode);
    int BackPictureMode() const { return backPictureMode_; }
    void setBackPictureMode(int mode);

    std::int32_t Min() const { return min_; }
    void setMin(std::int32_t value);
    std::int32_t Max() const { return max_; }
    void setMax(std::int32_t value);
    std::int32_t Value() const { return value_; }
    void setValue(std::int32_t value);
    // Where Value lies between Min and Max, 0 to 100; 0 when Max equals Min.
    double Percent() const;

    bool ShowText() const { return showText_; }
    void setShowText(bool show);
    // 0 left, 1 centre, 2 right; and 0 top, 1 centre, 2 bottom.
    int TextAlignX() const { return textAlignX_; }
    void setTextAlignX(int align);
    int TextAlignY() const { return textAlignY_; }
    void setTextAlignY(int align);
    const QString& Text() const { return text_; }
    void setText(const QString& text);
    // No text and Value at Min: what a run leaves on its bars when it ends,
    // so that the next run starts with nothing of it.
    void emptyBar();
    // Draws the bar as 8-pixel blocks with 2-pixel gaps.
    bool Segments() const { return segments_; }
    void setSegments(bool segments);
    // The themed look has no counterpart here: the classic look is drawn.
    bool XpStyle() const { return xpStyle_; }
    void setXpStyle(bool xpStyle);

    // The text the progress routines keep their running count in.
    QString Tag() const;
    void setTag(const QString& tag);

    // The face as the window shows it.
    const QImage& face() const { return face_; }
    // The buffer's size: kept while the control fits in it.
    QSize bufferSize() const { return {memDC_.width(), memDC_.height()}; }

signals:
    // Raised at the start of every drawing; the standard drawing follows.
    void CustomDraw(QPainter& painter, int left, int top, int width, int height, bool& bDoDefault);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    void store(T& member, const T& value) {
        member = value;
        DrawControl();
    }
    void DrawControl();

    bool created_ = false;
    pcMemDC memDC_;
    QImage face_;
    QPixmap picture_, barPicture_;
    QColor foreColor_{0, 0, 0};
    QColor barColor_{0, 0, 128};
    QColor barForeColor_{255, 255, 255};
    int appearance_ = 1;
    int borderStyle_ = 1;
    int barPictureMode_ = 1;
    int backPictureMode_ = 1;
    std::int32_t min_ = 0, max_ = 100, value_ = 0;
    int textAlignX_ = 1, textAlignY_ = 1;
    bool showText_ = false;
    QString text_;
    bool segments_ = false;
    bool xpStyle_ = false;
};

// The look every progress bar of the program is designed with: a white face
// with a black frame, the green bar picture stretched, the caption shown,
// and hidden until its caller shows it.
void applyProgressDesign(vbalProgressBar& bar, const QFont& font);

}  // namespace qm::look
