#include "draw/render/DrawingView.h"

#include "draw/model/DrawError.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/render/DrawingPainter.h"
#include "draw/render/DrawingPrint.h"
#include "draw/render/QtTextMeasurer.h"
#include "draw/render/TextBoxLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

constexpr int kMargin = 12;  // pixels of canvas round the page
const QColor kCanvas(0xC8, 0xCC, 0xD0);
const QColor kShadow(0x90, 0x94, 0x98);

}  // namespace

DrawingView::DrawingView(QWidget* parent)
    : QAbstractScrollArea(parent), measurer_(std::make_unique<QtTextMeasurer>()) {
    setObjectName(QStringLiteral("DrawingControl2"));
    viewport()->setAutoFillBackground(false);
}

DrawingView::~DrawingView() = default;

bool DrawingView::setSrc(const QString& path) {
    RenderedDrawing drawing;
    bool read = false;
    if (!path.trimmed().isEmpty()) {
        try {
            drawing = readDrawingFile(path.toStdString());
            read = true;
        } catch (const DrawError&) {
        }
    }
    return showRead(path, std::move(drawing)) && read;
}

bool DrawingView::showRead(const QString& path, RenderedDrawing drawing) {
    src_ = path;
    drawing_ = std::move(drawing);
    bool shown = true;
    try {
        layoutText(drawing_, *measurer_);
    } catch (const DrawError&) {
        drawing_ = {};
        shown = false;
    }
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    return shown;
}

void DrawingView::setZoom(double zoom) {
    if (!(zoom > 0)) return;
    zoom_ = zoom;
    updateScrollBars();
    viewport()->update();
}

QSizeF DrawingView::pageSizeInPixels() const {
    if (drawing_.pages.empty()) return {};
    const RenderedPage& page = drawing_.pages.front();
    return {page.width * logicalDpiX() * zoom_, page.height * logicalDpiY() * zoom_};
}

void DrawingView::updateScrollBars() {
    QSizeF page = pageSizeInPixels();
    QSize area = viewport()->size();
    int width = static_cast<int>(std::ceil(page.width())) + 2 * kMargin;
    int height = static_cast<int>(std::ceil(page.height())) + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, height - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kCanvas);
    if (drawing_.pages.empty()) return;
    QSizeF page = pageSizeInPixels();
    QSize area = viewport()->size();
    // A page smaller than the window sits in its middle.
    double x = page.width() + 2 * kMargin < area.width() ? (area.width() - page.width()) / 2
                                                          : kMargin - horizontalScrollBar()->value();
    double y = page.height() + 2 * kMargin < area.height() ? (area.height() - page.height()) / 2
                                                            : kMargin - verticalScrollBar()->value();
    QRectF target(QPointF(x, y), page);
    painter.fillRect(target.translated(3, 3), kShadow);
    paintDrawingPage(painter, drawing_.pages.front(), target);
}

void DrawingView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DrawingView::scrollContentsBy(int, int) { viewport()->update(); }

bool DrawingView::print(QPrinter& printer) { return printDrawing(drawing_, printer); }

}  // namespace qm::draw
