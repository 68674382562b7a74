/*
 * Supplies the program's own pictures. The twelve chrome pictures are the ChromeArt drawings in
 * one fixed set of colours, and the progress-bar picture is painted here directly.
 */
#include "look/chrome/BuiltInPictures.h"

#include "look/chrome/ChromeArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qm::look {

namespace {

// Field order follows ChromeColours: the button, close and caption shades with their pressed
// forms, then glyph, box edge, box fill, tick and dot. Both grounds are transparent, so the
// rounded corners show whatever lies beneath.
const ChromeColours kBuiltIn{
    {{250, 252, 255}, {190, 206, 228}, {84, 110, 150}},  // buttons
    {{160, 182, 212}, {220, 230, 242}, {60, 84, 124}},
    {{226, 98, 90}, {158, 34, 30}, {110, 20, 18}},  // close
    {{130, 24, 20}, {200, 70, 62}, {90, 12, 10}},
    {{96, 140, 204}, {28, 74, 136}, {18, 52, 100}},  // minimise and restore
    {{22, 60, 114}, {70, 112, 176}, {12, 38, 76}},
    Qt::white,
    {18, 52, 100},
    Qt::white,
    {30, 130, 50},
    {28, 74, 136},
    Qt::transparent,
    Qt::transparent,
};

}  // namespace

QPixmap builtInPicture(CacheElement element) { return QPixmap::fromImage(paintChromePicture(kBuiltIn, element)); }

QPixmap builtInBarPicture() {
    // RGB32 has no alpha, so the bar picture is fully opaque.
    QImage image(33, 28, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, 28);
    fill.setColorAt(0.0, QColor(150, 225, 140));
    fill.setColorAt(0.45, QColor(48, 170, 60));
    fill.setColorAt(1.0, QColor(20, 110, 30));
    painter.fillRect(image.rect(), fill);
    // Faint diagonal stripes give the bar its pattern.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 3));
    // The lines run from bottom-left to top-right at 45 degrees. Starting at x = -28 lets the
    // stripes also cover the left corner: 8 stripes, 8 pixels apart.
    for (int x = -28; x < 33; x += 8) painter.drawLine(x, 28, x + 28, 0);
    return QPixmap::fromImage(image);
}

}  // namespace qm::look
