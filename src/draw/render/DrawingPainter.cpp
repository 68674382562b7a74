/*
 * Paints a RenderedPage through a QPainter. paintDrawingPage sets up the painter so that one unit
 * is one page inch inside the target rectangle, and works out which part of the page is exposed.
 * It then hands each item, in stored order, to paintPath, paintText or paintPicture, so later
 * items cover earlier ones. reaches skips items whose generous bounds miss the exposed part. The
 * caller's painter state comes back unchanged, through save and restore around paintText and the
 * whole page.
 */
#include "draw/render/DrawingPainter.h"

#include "draw/render/QtFonts.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

using Kind = PathSegment::Kind;

// The colour is packed as 0xRRGGBB, so 0x336699 gives red 51, green 102 and blue 153; an opacity
// outside 0..1 is clamped, not rejected.
QColor colourOf(std::uint32_t rgb, double opacity) {
    QColor c(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255));
    c.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QPainterPath pathOf(const PathItem& item) {
    QPainterPath path;
    // Even-odd leaves overlapping parts of subpaths unfilled; winding fills them unless their
    // directions cancel.
    path.setFillRule(item.fill.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const PathSegment& s : item.segments) {
        switch (s.kind) {
        case Kind::Move: path.moveTo(s.to.x, s.to.y); break;
        case Kind::Line: path.lineTo(s.to.x, s.to.y); break;
        case Kind::Cubic: path.cubicTo(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y); break;
        case Kind::Close: path.closeSubpath(); break;
        }
    }
    return path;
}

// The fill goes first so the stroke lies on top of it; a path with neither fill nor stroke visible
// paints nothing.
void paintPath(QPainter& painter, const PathItem& item, double pixelsPerInch) {
    QPainterPath path = pathOf(item);
    if (item.fill.visible) painter.fillPath(path, colourOf(item.fill.rgb, item.fill.opacity));
    if (!item.stroke.visible) return;
    QPen pen(colourOf(item.stroke.rgb, item.stroke.opacity));
    // Hairlines stay one device pixel wide at any zoom.
    if (item.stroke.width * pixelsPerInch < 1) {
        // A 0.005-inch stroke at 96 pixels per inch comes to 0.48 pixels and takes this branch; a
        // cosmetic pen's width is in device pixels and ignores the page scale.
        pen.setCosmetic(true);
        pen.setWidthF(1);
    } else {
        // Otherwise the width stays in page inches and grows with the zoom.
        pen.setWidthF(item.stroke.width);
    }
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (item.stroke.dashed) pen.setStyle(Qt::DashLine);
    painter.strokePath(path, pen);
}

void paintPicture(QPainter& painter, const PictureItem& item) {
    // The image is decoded from its stored bytes on every paint; bytes Qt cannot decode give a
    // null image, and the picture is skipped.
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(item.data.data()), static_cast<int>(item.data.size()));
    if (!image.isNull()) painter.drawImage(QRectF(item.x, item.y, item.width, item.height), image);
}

QFont fontOf(const TextStyle& style) {
    QFont font(installedFamily(style.font));
    // A size of zero or below becomes 0.1 point, since QFont needs a positive size; hinting is
    // off, as in the measurer, so glyph widths match those the layout was made with.
    font.setPointSizeF(std::max(style.sizePoints, 0.1));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintText(QPainter& painter, const TextBox& box) {
    painter.save();
    painter.translate(box.x, box.y);
    // The turn is about the box's centre: the origin moves there, rotates, and moves back.
    if (box.rotateDegrees != 0) {
        painter.translate(box.width / 2, box.height / 2);
        painter.rotate(-box.rotateDegrees);  // counter-clockwise on the page
        painter.translate(-box.width / 2, -box.height / 2);
    }
    // One unit per device dot at the device's resolution, so that a font's
    // point size is its size on the page.
    double dpi = painter.device()->logicalDpiY();
    painter.scale(1 / dpi, 1 / dpi);
    for (const TextLine& line : box.lines) {
        for (const PlacedRun& run : line.runs) {
            painter.setFont(fontOf(run.style));
            // Runs are drawn fully opaque; text carries no opacity of its own.
            painter.setPen(colourOf(run.style.rgb, 1));
            QString text = QString::fromUcs4(run.text.data(), static_cast<qsizetype>(run.text.size()));
            // Run positions are in inches, so multiplying by dpi puts them in the scaled units;
            // 12-point text at 96 dpi is 16 units high, which the 1/96 scale makes 1/6 inch, its
            // true 12/72.
            painter.drawText(QPointF(run.x * dpi, run.baseline * dpi), text);
        }
    }
    // Undoes the translation, rotation and scale before the next item.
    painter.restore();
}

// Whether anything the item paints can fall inside `visible` (page inches).
// Bounds are generous where the painted extent is only known to the fonts.
bool reaches(const DrawingItem& item, const QRectF& visible, double pixel) {
    if (const auto* path = std::get_if<PathItem>(&item)) {
        if (path->segments.empty()) return false;
        // A cubic stays inside the hull of its control points.
        double left = path->segments.front().to.x, right = left, top = path->segments.front().to.y, bottom = top;
        const auto include = [&](const Point& p) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        };
        for (const PathSegment& s : path->segments) {
            include(s.to);
            if (s.kind == Kind::Cubic) {
                include(s.c1);
                include(s.c2);
            }
        }
        // Round joins and caps reach out by half the pen; a hairline by a pixel.
        const double pen = std::max(path->stroke.visible ? path->stroke.width : 0, 2 * pixel);
        return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-pen, -pen, pen, pen).intersects(visible);
    }
    // A picture paints exactly its rectangle.
    if (const auto* picture = std::get_if<PictureItem>(&item))
        return QRectF(picture->x, picture->y, picture->width, picture->height).intersects(visible);
    const auto& box = std::get<TextBox>(item);
    // Text may run past its box: each run's extent at a wide em a character.
    QRectF extent(0, 0, box.width, box.height);
    for (const TextLine& line : box.lines)
        for (const PlacedRun& run : line.runs) {
            // Sizes are in points, 72 to the inch: 12 points give an em of 1/6 inch, so a
            // 10-character run counts as 2.5 inches wide, starting 0.25 inch above its baseline
            // and 0.367 inch tall.
            const double em = run.style.sizePoints / 72;
            extent |= QRectF(run.x, run.baseline - 1.5 * em, 1.5 * em * static_cast<double>(run.text.size()), 2.2 * em);
        }
    if (box.rotateDegrees != 0) {
        // Any turn about the centre stays within the circle through the farthest corner.
        const QPointF centre(box.width / 2, box.height / 2);
        double radius = 0;
        for (const QPointF& corner : {extent.topLeft(), extent.topRight(), extent.bottomLeft(), extent.bottomRight()})
            radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
        // A square round that circle, centred where paintText rotates.
        extent = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    }
    // Moves the box-relative extent into page inches.
    return extent.translated(box.x, box.y).intersects(visible);
}

}  // namespace

// With `exposed` equal to `target`, every item on the page is considered exposed.
void paintDrawingPage(QPainter& painter, const RenderedPage& page, const QRectF& target) {
    paintDrawingPage(painter, page, target, target);
}

void paintDrawingPage(QPainter& painter, const RenderedPage& page, const QRectF& target, const QRectF& exposed) {
    // A page of no size would give a zero divisor in the scale below.
    if (page.width <= 0 || page.height <= 0 || target.isEmpty()) return;
    const QRectF shown = target.intersected(exposed);
    if (shown.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The paper is filled before the clip is set; IntersectClip keeps any clip the caller already
    // had.
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // After this one unit is one page inch: an 8.5-inch page in an 816-pixel target scales by 96.
    painter.scale(target.width() / page.width, target.height() / page.height);
    // The length of the transformed x unit, which holds under rotation too; in the example above
    // it is 96.
    double pixelsPerInch = std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12());
    // The exposed part in page inches, with a pixel to spare for antialiasing.
    const double pixel = 1 / pixelsPerInch;
    const QRectF visible = painter.worldTransform().inverted().mapRect(shown).adjusted(-pixel, -pixel, pixel, pixel);
    for (const DrawingItem& item : page.items) {
        // Skipping only saves work, since skipped items would fall outside the exposed part.
        if (!reaches(item, visible, pixel)) continue;
        if (const auto* path = std::get_if<PathItem>(&item)) paintPath(painter, *path, pixelsPerInch);
        else if (const auto* text = std::get_if<TextBox>(&item)) paintText(painter, *text);
        else if (const auto* picture = std::get_if<PictureItem>(&item)) paintPicture(painter, *picture);
    }
    painter.restore();
}

}  // namespace qm::draw
