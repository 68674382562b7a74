/*
 * Draws the small control pictures in code: button plates, check and radio boxes, close, minimize
 * and restore buttons, and a striped bar. Most sit on plate(), a shaded rounded rectangle on a
 * transparent image, and a pressed symbol is moved down and right. builtInPicture maps each cache
 * element to its drawing and converts the result to a pixmap.
 */
#include "look/BuiltInPictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qm::look {

namespace {

struct Shade {
    QColor top, bottom, edge;
};

const Shade kBlue{{96, 140, 204}, {28, 74, 136}, {18, 52, 100}};
const Shade kBlueDown{{22, 60, 114}, {70, 112, 176}, {12, 38, 76}};
const Shade kSilver{{250, 252, 255}, {190, 206, 228}, {84, 110, 150}};
const Shade kSilverDown{{160, 182, 212}, {220, 230, 242}, {60, 84, 124}};
const Shade kRed{{226, 98, 90}, {158, 34, 30}, {110, 20, 18}};
const Shade kRedDown{{130, 24, 20}, {200, 70, 62}, {90, 12, 10}};

// A rounded, shaded plate; a pressed plate is darker at the top, as if sunk.
QImage plate(int width, int height, const Shade& shade, qreal radius) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, shade.top);
    fill.setColorAt(1, shade.bottom);
    painter.setPen(QPen(shade.edge, 1));
    painter.setBrush(fill);
    // The rectangle is inset by half a pixel so the one-pixel outline falls on whole pixels and
    // stays inside the image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // The faint top highlight runs from radius to width minus radius, clear of the rounded
    // corners.
    painter.drawLine(QPointF(radius, 1.5), QPointF(width - radius, 1.5));
    return image;
}

QImage closePicture(bool pressed) {
    QImage image = plate(18, 13, pressed ? kRedDown : kRed, 3);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The strokes cross at (9, 6.5), the centre of the 18 by 13 plate; pressed, they move half a
    // pixel, which antialiasing still shows.
    const qreal shift = pressed ? 0.5 : 0;
    painter.drawLine(QPointF(6 + shift, 3.5 + shift), QPointF(12 + shift, 9.5 + shift));
    painter.drawLine(QPointF(12 + shift, 3.5 + shift), QPointF(6 + shift, 9.5 + shift));
    return image;
}

QImage minimizePicture(bool pressed) {
    QImage image = plate(18, 12, pressed ? kBlueDown : kBlue, 3);
    QPainter painter(&image);
    // No antialiasing here, so the whole-pixel shift keeps the 8 by 2 bar crisp.
    const int shift = pressed ? 1 : 0;
    painter.fillRect(5 + shift, 7 + shift, 8, 2, Qt::white);
    return image;
}

QImage restorePicture(bool pressed) {
    QImage image = plate(16, 12, pressed ? kBlueDown : kBlue, 3);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const int shift = pressed ? 1 : 0;
    // The back outline is drawn first; the fill then covers the part of it behind the front
    // window, so the two windows overlap.
    painter.drawRect(6 + shift, 2 + shift, 6, 4);
    painter.fillRect(4 + shift, 5 + shift, 7, 5, QColor(28, 74, 136));
    painter.drawRect(4 + shift, 5 + shift, 6, 4);
    return image;
}

QImage buttonPicture(bool pressed) {
    return plate(95, 23, pressed ? kSilverDown : kSilver, 5);
}

QImage boxPicture(bool round, bool on) {
    QImage image(15, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(18, 52, 100), 1));
    painter.setBrush(Qt::white);
    const QRectF box(1.5, 1.5, 12, 12);
    // Round gives a radio circle, otherwise a square with slightly rounded corners, both 12 by 12
    // and white inside.
    if (round)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, 2, 2);
    if (!on) return image;
    painter.setBrush(QColor(28, 74, 136));
    if (round) {
        painter.setPen(Qt::NoPen);
        // The 6 by 6 dot is centred at (7.5, 7.5), the middle of the box.
        painter.drawEllipse(QRectF(4.5, 4.5, 6, 6));
    } else {
        painter.setPen(QPen(QColor(30, 130, 50), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The brush set above is cleared so the tick path is stroked only, not filled.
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

QPixmap builtInPicture(CacheElement element) {
    // A value the switch does not list leaves the image null, which gives a null pixmap.
    QImage image;
    switch (element) {
    case CacheElement::ButtonUp: image = buttonPicture(false); break;
    case CacheElement::ButtonDown: image = buttonPicture(true); break;
    case CacheElement::CheckOn: image = boxPicture(false, true); break;
    case CacheElement::CheckOff: image = boxPicture(false, false); break;
    case CacheElement::CloseUp: image = closePicture(false); break;
    case CacheElement::CloseDown: image = closePicture(true); break;
    case CacheElement::MinimizeUp: image = minimizePicture(false); break;
    case CacheElement::MinimizeDown: image = minimizePicture(true); break;
    case CacheElement::RadioOn: image = boxPicture(true, true); break;
    case CacheElement::RadioOff: image = boxPicture(true, false); break;
    case CacheElement::RestoreUp: image = restorePicture(false); break;
    case CacheElement::RestoreDown: image = restorePicture(true); break;
    }
    return QPixmap::fromImage(image);
}

QPixmap builtInBarPicture() {
    // RGB32 has no alpha and the gradient fills every pixel, so no clearing is needed.
    QImage image(33, 28, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, 28);
    fill.setColorAt(0.0, QColor(150, 225, 140));
    fill.setColorAt(0.45, QColor(48, 170, 60));
    fill.setColorAt(1.0, QColor(20, 110, 30));
    painter.fillRect(image.rect(), fill);
    // Faint diagonal stripes give the bar its pattern.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 3));
    // Each stripe rises at 45 degrees across the full height; starting at x = -28 lets stripes
    // that begin left of the image still cross its left part, eight stripes from -28 to 28.
    for (int x = -28; x < 33; x += 8) painter.drawLine(x, 28, x + 28, 0);
    return QPixmap::fromImage(image);
}

}  // namespace qm::look
