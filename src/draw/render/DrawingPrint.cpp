/*
 * Prints each page of a drawing on its own printer page, scaled to fit the printable area and
 * centred there. The orientation is chosen once, from the first page's proportions.
 */
#include "draw/render/DrawingPrint.h"

#include "draw/render/DrawingPainter.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace qm::draw {

bool printDrawing(const RenderedDrawing& drawing, QPrinter& printer) {
    if (drawing.pages.empty()) return false;
    const RenderedPage& first = drawing.pages.front();
    printer.setPageOrientation(first.width > first.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    // Stops at the first page the printer cannot add; painter.end still runs afterwards.
    for (std::size_t i = 0; i < drawing.pages.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        if (!ok) break;
        const RenderedPage& page = drawing.pages[i];
        const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
        // The smaller ratio wins so the page never overflows: an 11 by 8.5 inch page on 3300 by
        // 2550 pixels scales by 300.
        const double scale = std::min(area.width() / page.width, area.height() / page.height);
        const QSizeF size(page.width * scale, page.height * scale);
        const QRectF target(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
        paintDrawingPage(painter, page, target);
    }
    ok = painter.end() && ok;
    return ok && printer.printerState() != QPrinter::Error;
}

}  // namespace qm::draw
