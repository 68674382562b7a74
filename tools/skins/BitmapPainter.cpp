/*
 * Paints the fixed bitmaps of the settings window with Qt: a hue and lightness picker, a grid of
 * preset colour swatches, and a strip with one small picture per drawing background.
 * backgroundTile turns each background's choice-mark place from twips into a pixel tile.
 * paintBackgroundStrip calls each entry of the motifs table, clipped to its tile, so the table
 * must hold at least as many entries as kVisioBackgroundNames, in the same order. Every image is
 * opaque RGB32.
 */
#include "BitmapPainter.h"

#include "look/skin/Twips.h"
#include "look/settings/VisioBackgrounds.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace qm::skins {

using look::twipsToPixels;

QImage paintColorPicker() {
    const auto size = look::kColorPickerSize;
    QImage image(size.width, size.height, QImage::Format_RGB32);
    // Hue from left to right; from white at the top through the full colour
    // to black at the bottom. The right-most column runs through the greys.
    for (int y = 0; y < size.height; ++y) {
        // Row 0 gets lightness 1 (white) and the last row gets 0 (black); dividing by height - 1
        // makes both ends come out exactly.
        const double lightness = 1.0 - static_cast<double>(y) / (size.height - 1);
        for (int x = 0; x < size.width; ++x) {
            // The last 12 columns have saturation 0, so they show the grey of the row's lightness.
            // The hue divisor is the width of the coloured part, so hue runs from 0 at x = 0 to
            // just under 1 at the last coloured column: with a width of 112, columns 100 to 111
            // are grey and x = 50 gets hue 0.5.
            const bool grey = x >= size.width - 12;
            const double hue = static_cast<double>(x) / (size.width - 12);
            image.setPixelColor(x, y, QColor::fromHslF(grey ? 0 : hue, grey ? 0 : 1, lightness));
        }
    }
    return image;
}

QImage paintColorSquare() {
    const auto size = look::kColorSquareSize;
    QImage image(size.width, size.height, QImage::Format_RGB32);
    // The dark fill stays visible as a one-pixel frame at the top and left and as the gaps between
    // cells, because no cell starts at row or column 0 and each stops one pixel short of the next.
    image.fill(QColor(64, 64, 64));
    QPainter painter(&image);
    // Eight columns of hues over six rows from pale to dark, greys in the last column.
    constexpr int kColumns = 8, kRows = 6;
    static const int hues[kColumns - 1] = {0, 30, 55, 120, 180, 220, 280};
    static const double lightness[kRows] = {0.88, 0.74, 0.6, 0.5, 0.36, 0.22};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // Multiplying before the integer division spreads the rounding across the cells
            // instead of piling it into the last one. With a width of 65 each step is 8: column 0
            // gets left 1 and right 8, and column 1 gets left 9.
            const int left = 1 + column * (size.width - 1) / kColumns;
            const int right = 1 + (column + 1) * (size.width - 1) / kColumns - 1;
            const int top = 1 + row * (size.height - 1) / kRows;
            const int bottom = 1 + (row + 1) * (size.height - 1) / kRows - 1;
            // The grey column runs from white in row 0 to black in row 5 in steps of 1/5. The
            // other columns take their hue from the degree table, scaled to the 0 to 1 range that
            // fromHslF expects.
            const QColor colour = column == kColumns - 1
                                      ? QColor::fromHslF(0, 0, 1.0 - row / double(kRows - 1))
                                      : QColor::fromHslF(hues[column] / 360.0, 0.9, lightness[row]);
            // A QRect built from two points includes both corners, so stopping at right - 1 leaves
            // the pixel column before the next cell bare: in the width-65 example column 0 fills x
            // 1 to 7, and x 8 is the gap.
            painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), colour);
        }
    return image;
}

// The tile starts 4 pixels left of and above the choice mark and is 44 wide and 36 high; because
// the two-point QRect counts both corners, the code uses right - 1 and top + 35. A mark at pixel
// (100, 20) gives a tile over x 96 to 139 and y 16 to 51.
QRect backgroundTile(int index) {
    const auto mark = look::backgroundMarkPlace(index);
    const int left = twipsToPixels(mark.left) - 4;
    const int top = twipsToPixels(mark.top) - 4;
    // The right end is held at least two pixels inside the strip, so a tile near the strip's right
    // edge can be narrower than 44.
    const int right = std::min(left + 44, look::kVisioBackgroundStripSize.width - 2);
    return QRect(QPoint(left, top), QPoint(right - 1, top + 35));
}

namespace {

using Motif = std::function<void(QPainter&, const QRectF&)>;

// Gradient running straight down the rectangle, for the motifs that shade from top to bottom.
QLinearGradient down(const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// One small picture per background, in the order of the names.
const std::vector<Motif>& motifs() {
    // Built once on first use. Each lambda draws at pixel offsets from the tile's corners or
    // centre that suit a 44 x 36 tile, and may reach past the tile, because paintBackgroundStrip
    // clips each call to it.
    static const std::vector<Motif> all{
        [](QPainter& p, const QRectF& r) {  // steel
            p.fillRect(r, down(r, QColor(214, 218, 224), QColor(120, 126, 136)));
            p.setBrush(QColor(90, 96, 104));
            p.setPen(Qt::NoPen);
            for (const QPointF c : {r.topRight() + QPointF(-5, 5), r.bottomLeft() + QPointF(5, -5),
                                    r.bottomRight() + QPointF(-5, -5)})
                p.drawEllipse(c, 1.5, 1.5);
        },
        [](QPainter& p, const QRectF& r) {  // high-tech
            p.fillRect(r, QColor(16, 30, 60));
            p.setPen(QPen(QColor(80, 220, 240), 1));
            p.drawPolyline(QPolygonF{r.bottomLeft() + QPointF(4, -6), r.bottomLeft() + QPointF(16, -6),
                                     r.topLeft() + QPointF(24, 14), r.topRight() + QPointF(-4, 14)});
            p.drawPolyline(QPolygonF{r.bottomLeft() + QPointF(20, -2), r.bottomLeft() + QPointF(32, -14),
                                     r.bottomRight() + QPointF(-3, -14)});
        },
        [](QPainter& p, const QRectF& r) {  // stripes
            p.fillRect(r, QColor(250, 236, 200));
            p.setPen(QPen(QColor(210, 120, 60), 4));
            for (qreal x = r.left() - r.height(); x < r.right(); x += 10)
                p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        },
        [](QPainter& p, const QRectF& r) {  // web
            p.fillRect(r, QColor(236, 240, 246));
            p.setPen(QPen(QColor(110, 120, 140), 0.8));
            const QPointF c = r.center();
            for (int a = 0; a < 360; a += 45)
                p.drawLine(c, c + QPointF(30 * std::cos(a * M_PI / 180), 30 * std::sin(a * M_PI / 180)));
            for (int radius : {5, 10, 15}) p.drawEllipse(c, radius, radius);
        },
        [](QPainter& p, const QRectF& r) {  // rain
            p.fillRect(r, down(r, QColor(120, 136, 160), QColor(70, 84, 108)));
            p.setPen(QPen(QColor(200, 220, 250), 1));
            for (int i = 0; i < 14; ++i) {
                // A fixed scatter: i * 13 mod 40 and i * 7 mod 28 place each drop's start inside
                // the tile. For i = 3 the start is 41 right of and 23 below the top left corner.
                const QPointF a(r.left() + (i * 13) % 40 + 2, r.top() + (i * 7) % 28 + 2);
                p.drawLine(a, a + QPointF(-3, 6));
            }
        },
        [](QPainter& p, const QRectF& r) {  // leaf
            p.fillRect(r, QColor(226, 240, 208));
            QPainterPath leaf;
            leaf.moveTo(r.left() + 10, r.bottom() - 6);
            leaf.quadTo(r.left() + 12, r.top() + 6, r.right() - 6, r.top() + 8);
            // The second curve returns to the start point, which closes the leaf so the brush
            // fills it.
            leaf.quadTo(r.right() - 10, r.bottom() - 8, r.left() + 10, r.bottom() - 6);
            p.setPen(QPen(QColor(40, 110, 40), 1));
            p.setBrush(QColor(90, 170, 70));
            p.drawPath(leaf);
        },
        [](QPainter& p, const QRectF& r) {  // orbit
            p.fillRect(r, QColor(20, 20, 50));
            p.setPen(QPen(QColor(170, 180, 255), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.center(), 17, 8);
            p.setBrush(QColor(250, 200, 80));
            p.setPen(Qt::NoPen);
            p.drawEllipse(r.center(), 4, 4);
            p.setBrush(QColor(120, 200, 255));
            p.drawEllipse(r.center() + QPointF(15, -4), 2.5, 2.5);
        },
        [](QPainter& p, const QRectF& r) {  // horizon
            // The top 62 per cent is sky, shading from blue to a warm horizon, and the rest below
            // it is ground.
            const QRectF sky(r.topLeft(), QSizeF(r.width(), r.height() * 0.62));
            p.fillRect(sky, down(sky, QColor(120, 170, 230), QColor(250, 210, 160)));
            p.fillRect(QRectF(sky.bottomLeft(), r.bottomRight()), QColor(70, 110, 70));
        },
        [](QPainter& p, const QRectF& r) {  // world
            p.fillRect(r, QColor(230, 238, 248));
            const QPointF c = r.center();
            p.setPen(QPen(QColor(30, 80, 150), 1));
            p.setBrush(QColor(120, 170, 220));
            p.drawEllipse(c, 14, 14);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 6, 14);
            p.drawLine(c - QPointF(14, 0), c + QPointF(14, 0));
        },
        [](QPainter& p, const QRectF& r) {  // compass
            p.fillRect(r, QColor(244, 236, 214));
            const QPointF c = r.center();
            p.setPen(QPen(QColor(110, 80, 40), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 14, 14);
            p.setBrush(QColor(180, 40, 30));
            p.drawPolygon(QPolygonF{c + QPointF(0, -13), c + QPointF(3, 0), c + QPointF(0, 13), c + QPointF(-3, 0)});
        },
        [](QPainter& p, const QRectF& r) {  // clouds
            p.fillRect(r, down(r, QColor(110, 170, 235), QColor(180, 215, 250)));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            for (const QPointF c : {QPointF(12, 14), QPointF(20, 11), QPointF(28, 15), QPointF(24, 25)})
                p.drawEllipse(r.topLeft() + c, 7, 5);
        },
        [](QPainter& p, const QRectF& r) {  // city
            p.fillRect(r, down(r, QColor(250, 180, 110), QColor(240, 120, 90)));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 40, 70));
            const int heights[] = {14, 22, 10, 26, 16, 20, 12};
            // Seven blocks 5 pixels wide, spaced every 6 pixels, stand on the bottom edge with
            // heights taken from the table.
            for (int i = 0; i < 7; ++i)
                p.drawRect(QRectF(r.left() + 2 + i * 6, r.bottom() - heights[i], 5, heights[i]));
        },
        [](QPainter& p, const QRectF& r) {  // mountains
            p.fillRect(r, QColor(200, 225, 245));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(100, 110, 130));
            p.drawPolygon(QPolygonF{r.bottomLeft(), r.topLeft() + QPointF(16, 8), r.bottomLeft() + QPointF(32, 0)});
            p.setBrush(QColor(70, 84, 104));
            p.drawPolygon(QPolygonF{r.bottomLeft() + QPointF(14, 0), r.topRight() + QPointF(-10, 12), r.bottomRight()});
        },
        [](QPainter& p, const QRectF& r) {  // none
            p.fillRect(r, Qt::white);
        },
        [](QPainter& p, const QRectF& r) {  // geometric
            p.fillRect(r, QColor(248, 244, 236));
            const QColor colours[] = {{230, 90, 70}, {60, 140, 200}, {240, 190, 60}};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 6; ++i) {
                p.setBrush(colours[i % 3]);
                // i % 3 picks the column (14 pixels apart) and i / 3 the row (16 apart). Odd i
                // draw squares, even i draw triangles, and the colours repeat every three, so i =
                // 3 is a red square in column 0, row 1, at (2, 19).
                const QPointF a = r.topLeft() + QPointF(2 + (i % 3) * 14, 3 + (i / 3) * 16);
                if (i % 2)
                    p.drawRect(QRectF(a, QSizeF(11, 11)));
                else
                    p.drawPolygon(QPolygonF{a + QPointF(0, 12), a + QPointF(6, 0), a + QPointF(12, 12)});
            }
        },
        [](QPainter& p, const QRectF& r) {  // cosmic
            // Purple at the centre fades to near black at 26 pixels out; the tile's corners lie a
            // little farther out and take the end colour.
            QRadialGradient glow(r.center(), 26);
            glow.setColorAt(0, QColor(120, 60, 160));
            glow.setColorAt(1, QColor(10, 8, 30));
            p.fillRect(r, glow);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Twelve 0.8-pixel stars, placed by the same kind of modular scatter as the rain.
            for (int i = 0; i < 12; ++i) p.drawEllipse(r.topLeft() + QPointF((i * 17) % 42 + 1, (i * 11) % 34 + 1), 0.8, 0.8);
        },
        [](QPainter& p, const QRectF& r) {  // expedition
            p.fillRect(r, down(r, QColor(240, 220, 170), QColor(210, 170, 110)));
            p.setPen(QPen(QColor(120, 70, 30), 1.2, Qt::DashLine));
            QPainterPath path;
            path.moveTo(r.left() + 4, r.bottom() - 4);
            path.cubicTo(r.left() + 20, r.bottom() - 4, r.left() + 10, r.top() + 8, r.right() - 6, r.top() + 10);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        },
        [](QPainter& p, const QRectF& r) {  // tranquil
            p.fillRect(r, down(r, QColor(210, 240, 236), QColor(120, 190, 190)));
            p.setPen(QPen(QColor(255, 255, 255, 180), 1));
            for (int i = 0; i < 3; ++i) p.drawLine(QPointF(r.left() + 6, r.bottom() - 6 - i * 5), QPointF(r.right() - 6, r.bottom() - 6 - i * 5));
        },
    };
    return all;
}

}  // namespace

QImage paintBackgroundStrip() {
    const auto size = look::kVisioBackgroundStripSize;
    QImage image(size.width, size.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 0, size.height);
    ground.setColorAt(0, QColor(246, 246, 248));
    ground.setColorAt(1, QColor(222, 224, 230));
    // A pale vertical gradient fills the whole strip first, so the space around and between the
    // tiles shows it.
    painter.fillRect(image.rect(), ground);
    // Antialiasing is switched on after the ground fill and stays on for every motif and frame.
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < static_cast<int>(look::kVisioBackgroundNames.size()); ++i) {
        const QRect tile = backgroundTile(i);
        // save and restore bracket the clip and every pen, brush or hint change a motif makes, so
        // neither the next motif nor the frame inherits them.
        painter.save();
        painter.setClipRect(tile);
        // at() throws std::out_of_range if the motifs table is shorter than the list of names.
        motifs().at(static_cast<std::size_t>(i))(painter, QRectF(tile));
        painter.restore();
        painter.setPen(QPen(QColor(90, 96, 110), 1));
        painter.setBrush(Qt::NoBrush);
        // Converting to QRectF and pulling each side in by half a pixel puts the one-pixel
        // antialiased pen on the tile's outermost pixels, instead of spreading it across two.
        painter.drawRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return image;
}

}  // namespace qm::skins
