/*
 * Paints each chrome picture onto a fresh premultiplied ARGB image filled with a ground colour.
 * plate draws the rounded, shaded base with a faint top highlight, and the close, minimise,
 * restore and box helpers draw their marks over it. paintChromePicture maps each cache element to
 * its helper and size. Pressed forms use the darker shade and shift the mark by half a pixel or
 * one pixel, so it looks pushed in. captionRecess and paintCaptionRecess draw the rounded backing
 * a skin puts behind caption pictures.
 */
#include "look/chrome/ChromeArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qm::look {

namespace {

// A premultiplied ARGB image lets a transparent ground stay transparent at the corners.
QImage ground(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A rounded, shaded plate; a pressed plate is darker at the top, as if sunk.
QImage plate(int width, int height, const Shade& shade, const QColor& corners, qreal radius) {
    QImage image = ground(width, height, corners);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, shade.top);
    fill.setColorAt(1, shade.bottom);
    painter.setPen(QPen(shade.edge, 1));
    painter.setBrush(fill);
    // The half-pixel inset and the size less one put the 1-pixel edge on pixel centres, so
    // antialiasing keeps it inside the image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // The highlight starts and ends one radius in, so it stays clear of the rounded corners.
    painter.drawLine(QPointF(radius, 1.5), QPointF(width - radius, 1.5));
    return image;
}

QImage closePicture(const ChromeColours& c, bool pressed) {
    QImage image = plate(18, 13, pressed ? c.closeDown : c.close, c.captionGround, 3);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
    // A pressed cross moves down and right by half a pixel; for example its first stroke runs from
    // 6.5,4 to 12.5,10.
    const qreal shift = pressed ? 0.5 : 0;
    painter.drawLine(QPointF(6 + shift, 3.5 + shift), QPointF(12 + shift, 9.5 + shift));
    painter.drawLine(QPointF(12 + shift, 3.5 + shift), QPointF(6 + shift, 9.5 + shift));
    return image;
}

QImage minimizePicture(const ChromeColours& c, bool pressed) {
    QImage image = plate(18, 12, pressed ? c.captionDown : c.caption, c.captionGround, 3);
    QPainter painter(&image);
    // A pressed bar moves one whole pixel, from 5,7 to 6,8.
    const int shift = pressed ? 1 : 0;
    painter.fillRect(5 + shift, 7 + shift, 8, 2, c.glyph);
    return image;
}

QImage restorePicture(const ChromeColours& c, bool pressed) {
    const Shade& shade = pressed ? c.captionDown : c.caption;
    QImage image = plate(16, 12, shade, c.captionGround, 3);
    QPainter painter(&image);
    painter.setPen(c.glyph);
    const int shift = pressed ? 1 : 0;
    painter.drawRect(6 + shift, 2 + shift, 6, 4);
    // The front window is first filled with the plate's bottom colour, which hides the back
    // window's outline where the two overlap, and then outlined.
    painter.fillRect(4 + shift, 5 + shift, 7, 5, shade.bottom);
    painter.drawRect(4 + shift, 5 + shift, 6, 4);
    return image;
}

// round chooses the radio circle over the check square; on adds the dot or the tick.
QImage boxPicture(const ChromeColours& c, bool round, bool on) {
    QImage image = ground(15, 15, c.buttonGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.boxEdge, 1));
    painter.setBrush(c.boxFill);
    // A 12 x 12 box inset by 1.5 pixels in a 15 x 15 picture leaves a margin for the antialiased
    // edge.
    const QRectF box(1.5, 1.5, 12, 12);
    if (round)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, 2, 2);
    if (!on) return image;
    if (round) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.dot);
        painter.drawEllipse(QRectF(4.5, 4.5, 6, 6));
    } else {
        painter.setPen(QPen(c.tick, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(4, 7.5);
        tick.lineTo(6.5, 10);
        tick.lineTo(11, 4.5);
        painter.drawPath(tick);
    }
    return image;
}

}  // namespace

QImage paintChromePicture(const ChromeColours& c, CacheElement element) {
    switch (element) {
    case CacheElement::ButtonUp: return plate(95, 23, c.button, c.buttonGround, 5);
    case CacheElement::ButtonDown: return plate(95, 23, c.buttonDown, c.buttonGround, 5);
    case CacheElement::CheckOn: return boxPicture(c, false, true);
    case CacheElement::CheckOff: return boxPicture(c, false, false);
    case CacheElement::CloseUp: return closePicture(c, false);
    case CacheElement::CloseDown: return closePicture(c, true);
    case CacheElement::MinimizeUp: return minimizePicture(c, false);
    case CacheElement::MinimizeDown: return minimizePicture(c, true);
    case CacheElement::RadioOn: return boxPicture(c, true, true);
    case CacheElement::RadioOff: return boxPicture(c, true, false);
    case CacheElement::RestoreUp: return restorePicture(c, false);
    case CacheElement::RestoreDown: return restorePicture(c, true);
    }
    // Reached only for a value outside the enumerators, and gives a null image.
    return {};
}

// Example: pictures at 0,0 measuring 36 x 13 give a recess at -5.5,-4.5 measuring 47 x 22.
QRectF captionRecess(const QRect& pictures) { return QRectF(pictures).adjusted(-5.5, -4.5, 5.5, 4.5); }

void paintCaptionRecess(QPainter& painter, const QRectF& recess, const QColor& ground) {
    // save and restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(recess, 5, 5);
    painter.restore();
}

}  // namespace qm::look
