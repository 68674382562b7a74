/*
 * Paints a skin's bitmaps from a SkinDesign: the repeating main-window background, a window
 * background with title band, caption recess and border, and the cached chrome pictures.
 * paintWindowBackground lays down the body gradient and rings first, then paints the band, recess
 * and border over them, so the order of its steps decides what stays visible.
 */
#include "SkinPainter.h"

#include "look/skin/SkinFiles.h"
#include "look/skin/Twips.h"

#include <QLinearGradient>
#include <QPainter>

namespace qm::skins {

namespace {

// The gradient uses absolute y coordinates, so the caller passes the span it fills.
QLinearGradient vertical(const look::Shade& shade, qreal top, qreal bottom) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, shade.top);
    gradient.setColorAt(1, shade.bottom);
    return gradient;
}

QImage opaque(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Faint rings spreading from the lower right corner, under everything else.
void paintRings(QPainter& painter, const QSize& size, const QColor& colour) {
    // save and restore keep the antialiasing hint and the translucent pen from reaching the band
    // and border painted afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring = colour;
    ring.setAlpha(90);
    painter.setPen(QPen(ring, 1.2));
    // The centre lies just below the lower right corner, a little in from the right edge. Radii
    // grow by 26 from 60 up to 1.2 times the width, so a 400-pixel-wide window gets 17 rings.
    const QPointF centre(size.width() * 0.95, size.height() * 1.05);
    for (int r = 60; r < size.width() * 1.2; r += 26) painter.drawEllipse(centre, r, r);
    painter.restore();
}

void paintBody(QPainter& painter, const SkinDesign& design, const QSize& size) {
    painter.fillRect(QRect(QPoint(0, 0), size), vertical(design.body, 0, size.height()));
    paintRings(painter, size, design.motif);
}

}  // namespace

QImage paintMainBackground(const SkinDesign& design) {
    // The window area repeats the picture, so its pattern has a period that
    // divides both sides: 45 degree lines and dots every 40 pixels.
    const auto size = look::kMainBackgroundSize;
    constexpr int kPeriod = 40;
    QImage image = opaque(size.width, size.height, middle(design.body));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = design.motif;
    line.setAlpha(110);
    painter.setPen(QPen(line, 1));
    // Lines start a full height plus one period left of the image and end one period past its
    // right edge. Each drops at 45 degrees from just above the top to just below the bottom, so
    // every corner is crossed.
    for (int c = -size.height - kPeriod; c <= size.width + kPeriod; c += kPeriod)
        painter.drawLine(QPointF(c, -1), QPointF(c + size.height + 2, size.height + 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(design.body.top);
    // Dots sit half a period down and then every period after that, drawn in the body's top
    // colour.
    for (int y = kPeriod / 2; y < size.height; y += kPeriod)
        for (int x = 0; x <= size.width; x += kPeriod) painter.drawEllipse(QPointF(x, y), 1.5, 1.5);
    return image;
}

QImage paintWindowBackground(const SkinDesign& design, look::TwipsSize windowSize) {
    const QSize size(look::twipsToPixels(windowSize.width), look::twipsToPixels(windowSize.height));
    QImage image = opaque(size.width(), size.height(), design.body.bottom);
    QPainter painter(&image);
    paintBody(painter, design, size);

    // The title band with a light line along its top and a dark one below.
    const int band = design.bandHeight;
    painter.fillRect(QRect(0, 0, size.width(), band), vertical(design.band, 0, band));
    painter.fillRect(QRect(0, 1, size.width(), 1), QColor(255, 255, 255, 60));
    painter.fillRect(QRect(0, band - 1, size.width(), 1), design.band.edge);

    // The recess the close and minimise pictures sit in.
    const ChromePlace place = chromePlace(design, windowSize);
    // The 18 and 13 are the close picture's width and height, so the rectangle runs from the
    // minimise picture's left edge to the close picture's right edge, at the close picture's top.
    const QRect pictures(place.minimizeLeft, place.closeTop, place.closeLeft + 18 - place.minimizeLeft, 13);
    look::paintCaptionRecess(painter, look::captionRecess(pictures), design.chrome.captionGround);

    // The border.
    painter.setPen(QPen(design.body.edge, 1));
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing, a one-pixel drawRect of width - 1 by height - 1 lands on the outermost
    // pixels. The second frame sits one pixel inside it, in the band's top colour.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.setPen(QPen(design.band.top, 1));
    painter.drawRect(1, 1, size.width() - 3, size.height() - 3);
    return image;
}

QImage paintCachePicture(const SkinDesign& design, look::CacheElement element) {
    // Converting to RGB32 drops any alpha the chrome picture has, giving an opaque image like the
    // other skin bitmaps.
    return look::paintChromePicture(design.chrome, element).convertToFormat(QImage::Format_RGB32);
}

}  // namespace qm::skins
