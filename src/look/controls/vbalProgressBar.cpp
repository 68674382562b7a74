/*
 * Draws the progress bar; every setter stores its value through store and then redraws the whole
 * face. DrawControl lays out the face with layoutProgressFace and paints into the memDC buffer in
 * this order: background, caption, bar clipped to its rectangle, segment gaps, the caption again
 * in the bar's colour, and the border. It then copies the buffer into face_, which paintEvent
 * shows. Resizes and font or palette changes also redraw, and applyProgressDesign sets the
 * program's standard look.
 */
#include "look/controls/vbalProgressBar.h"

#include "look/chrome/BuiltInPictures.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ProgressGeometry.h"

#include <QEvent>
#include <QPainter>

namespace qm::look {

namespace {

QRect toQRect(const PixelRect& r) { return {r.left, r.top, r.width(), r.height()}; }

// The offsets are 0, so the pattern is anchored to the painter's origin. An area starting at x 5
// with a 4-pixel-wide picture begins at source column 1.
void tile(QPainter& painter, const PixelRect& area, const QPixmap& picture) {
    for (const TilePiece& piece : tilePieces(area, picture.width(), picture.height()))
        painter.drawPixmap(piece.target.left, piece.target.top, picture, piece.sourceX, piece.sourceY,
                           piece.target.width(), piece.target.height());
}

Qt::Alignment alignmentOf(int alignX, int alignY) {
    // 1 and 2 choose centre and right (or bottom); any other value, 0 included, falls back to left
    // or top.
    Qt::Alignment align = alignX == 1 ? Qt::AlignHCenter : alignX == 2 ? Qt::AlignRight : Qt::AlignLeft;
    align |= alignY == 1 ? Qt::AlignVCenter : alignY == 2 ? Qt::AlignBottom : Qt::AlignTop;
    return align;
}

// One-pixel lines: the top row and left column in one colour, the bottom
// row and right column in another. The corners at the bottom left and top
// right go to the top-left colour when it is drawn last (a sunken edge).
void edge(QPainter& painter, const PixelRect& r, const QColor& topLeft, const QColor& bottomRight,
          bool topLeftOwnsCorners) {
    // With topLeftOwnsCorners, the bottom and right lines start one pixel later and the top and
    // left lines run one pixel longer, so the top-left colour takes the bottom-left and top-right
    // pixels.
    const int inset = topLeftOwnsCorners ? 1 : 0;
    painter.fillRect(r.left + inset, r.bottom - 1, r.width() - inset, 1, bottomRight);
    painter.fillRect(r.right - 1, r.top + inset, 1, r.height() - inset, bottomRight);
    painter.fillRect(r.left, r.top, r.width() - 1 + inset, 1, topLeft);
    painter.fillRect(r.left, r.top, 1, r.height() - 1 + inset, topLeft);
}

void DrawBorder(QPainter& painter, const QPalette& palette, int appearance, const PixelRect& r, bool raised) {
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor highlight = palette.color(QPalette::Light);
    const QColor darkShadow = palette.color(QPalette::Shadow);
    const QColor light = palette.color(QPalette::Midlight);
    const PixelRect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // Appearance 0 draws a one-pixel black frame, 1 a single sunken or raised edge, and 2 an outer
    // and an inner edge pair. Any other value draws no border.
    switch (appearance) {
    case 0: edge(painter, r, Qt::black, Qt::black, false); break;
    case 1:
        if (raised) edge(painter, r, highlight, shadow, false);
        else edge(painter, r, shadow, highlight, true);
        break;
    case 2:
        if (raised) {
            edge(painter, r, light, darkShadow, false);
            edge(painter, inner, highlight, shadow, false);
        } else {
            edge(painter, r, shadow, highlight, true);
            edge(painter, inner, darkShadow, light, true);
        }
        break;
    default: break;
    }
}

}  // namespace

vbalProgressBar::vbalProgressBar(QWidget* parent) : QWidget(parent) {
    // paintEvent paints the surface itself, so Qt is told not to erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette surface = palette();
    // BackColor lives in the palette's Window role; copying the Button colour into it gives a new
    // control the button-face colour.
    surface.setColor(QPalette::Window, surface.color(QPalette::Button));
    setPalette(surface);
    // The first drawing waits for a size, so the buffer is not made at a default one.
    created_ = true;
}

void vbalProgressBar::setPicture(const QPixmap& picture) { store(picture_, picture); }
QColor vbalProgressBar::BackColor() const { return palette().color(QPalette::Window); }
void vbalProgressBar::setBackColor(const QColor& colour) {
    QPalette surface = palette();
    surface.setColor(QPalette::Window, colour);
    setPalette(surface);  // the palette change redraws
}
void vbalProgressBar::setForeColor(const QColor& colour) { store(foreColor_, colour); }
void vbalProgressBar::setAppearance(int appearance) { store(appearance_, appearance); }
void vbalProgressBar::setBorderStyle(int style) { store(borderStyle_, style); }
void vbalProgressBar::setBarColor(const QColor& colour) { store(barColor_, colour); }
void vbalProgressBar::setBarForeColor(const QColor& colour) { store(barForeColor_, colour); }
void vbalProgressBar::setBarPicture(const QPixmap& picture) { store(barPicture_, picture); }
void vbalProgressBar::setBarPictureMode(int mode) { store(barPictureMode_, mode); }
void vbalProgressBar::setBackPictureMode(int mode) { store(backPictureMode_, mode); }
void vbalProgressBar::setMin(std::int32_t value) { store(min_, value); }
void vbalProgressBar::setMax(std::int32_t value) { store(max_, value); }
void vbalProgressBar::setValue(std::int32_t value) { store(value_, value); }
// Computed on each call from the stored values and held to 0..100.
double vbalProgressBar::Percent() const { return progressPercent(min_, max_, value_); }
void vbalProgressBar::setShowText(bool show) { store(showText_, show); }
void vbalProgressBar::setTextAlignX(int align) { store(textAlignX_, align); }
void vbalProgressBar::setTextAlignY(int align) { store(textAlignY_, align); }
void vbalProgressBar::setText(const QString& text) { store(text_, text); }
// Each of the two setters redraws, so emptying draws the face twice.
void vbalProgressBar::emptyBar() {
    setText(QString());
    setValue(min_);
}
void vbalProgressBar::setSegments(bool segments) { store(segments_, segments); }
void vbalProgressBar::setXpStyle(bool xpStyle) { store(xpStyle_, xpStyle); }
QString vbalProgressBar::Tag() const { return tagOf(*this); }
void vbalProgressBar::setTag(const QString& tag) { look::setTag(*this, tag); }

void vbalProgressBar::DrawControl() {
    // setPalette in the constructor raises a palette change before created_ is set, and this
    // return skips that draw.
    if (!created_) return;
    const ProgressFace layout = layoutProgressFace(
        {width(), height(), min_, max_, value_, borderStyle_, appearance_, segments_});
    const int w = layout.client.width(), h = layout.client.height();
    // hdc may keep a larger buffer than w by h, so all drawing below stays in the top-left w by h,
    // and only that part is copied out.
    QImage* buffer = memDC_.hdc(w, h);
    if (!buffer) return;  // nothing to draw on a control of no size

    QPainter painter(buffer);
    bool doDefault = true;
    // A handler draws first, and the standard face is then painted over what it drew.
    emit CustomDraw(painter, 0, 0, w, h, doDefault);

    if (!picture_.isNull()) {
        // Mode 1 tiles from the client's corner; any other mode stretches the picture over the
        // whole face.
        if (backPictureMode_ == 1) tile(painter, layout.client, picture_);
        else painter.drawPixmap(QRect(0, 0, w, h), picture_);
    } else {
        painter.fillRect(0, 0, w, h, BackColor());
    }

    const bool drawText = showText_ && !text_.isEmpty();
    const QString caption = " " + text_ + " ";
    // TextSingleLine makes line breaks in the caption count as spaces.
    const int align = static_cast<int>(alignmentOf(textAlignX_, textAlignY_)) | Qt::TextSingleLine;
    const QRect content = toQRect(layout.content);
    painter.setFont(font());
    if (drawText) {
        painter.setPen(foreColor_);
        // This first pass paints the caption in ForeColor over the whole content. The pass inside
        // the bar repaints only the part the bar covers in BarForeColor, so the text changes
        // colour at the bar's edge.
        painter.drawText(content, align, caption);
    }
    // Without a fraction the window keeps showing its previous face.
    if (!layout.fraction) return;

    // Everything drawn until setClipping(false) lands only inside the bar rectangle, which is
    // empty when the fraction is 0.
    painter.setClipRect(toQRect(layout.bar));
    if (!barPicture_.isNull()) {
        // Stretched over the whole control, so the growing bar uncovers it.
        if (barPictureMode_ == 1) tile(painter, layout.bar, barPicture_);
        else painter.drawPixmap(QRect(0, 0, w, h), barPicture_);
    } else {
        painter.fillRect(toQRect(layout.bar), barColor_);
    }
    // The gaps are filled with the back colour even when a background picture is set.
    for (const PixelRect& gap : layout.gaps) painter.fillRect(toQRect(gap), BackColor());
    if (drawText) {
        painter.setPen(barForeColor_);
        painter.drawText(content, align, caption);
    }
    painter.setClipping(false);
    // Only styles 1 and 2 draw a border, 2 raised. contentRect insets for any positive style, so a
    // larger style leaves an undrawn rim.
    if (borderStyle_ == 1 || borderStyle_ == 2)
        DrawBorder(painter, palette(), appearance_, layout.client, borderStyle_ == 2);
    painter.end();

    // The surface keeps its own image, so a drawing that stops early leaves the last face showing.
    if (face_.size() != QSize(w, h)) face_ = QImage(w, h, QImage::Format_RGB32);
    QPainter surface(&face_);
    memDC_.Draw(surface, 0, 0, w, h, 0, 0);
    surface.end();
    // repaint paints synchronously rather than queuing an update.
    repaint();
}

void vbalProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Before the first drawing with a size, the surface is filled with the back colour.
    if (face_.isNull()) {
        painter.fillRect(rect(), BackColor());
        return;
    }
    painter.drawImage(0, 0, face_);
}

void vbalProgressBar::resizeEvent(QResizeEvent*) { DrawControl(); }

void vbalProgressBar::changeEvent(QEvent* event) {
    // Font and palette changes alter the caption and the colours drawn, so the face is redrawn
    // before the base class handles the event.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) DrawControl();
    QWidget::changeEvent(event);
}

void applyProgressDesign(vbalProgressBar& bar, const QFont& font) {
    // While the bar is hidden, the redraws that each setter below triggers do not reach the
    // screen.
    bar.hide();
    bar.setFont(font);
    bar.setBackColor(Qt::white);
    bar.setForeColor(Qt::black);
    bar.setAppearance(0);
    bar.setShowText(true);
    bar.setBarPictureMode(0);
    bar.setBackPictureMode(0);
    bar.setBarPicture(builtInBarPicture());
}

}  // namespace qm::look
