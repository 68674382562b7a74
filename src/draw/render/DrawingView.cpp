/*
 * A scrolling viewer of a drawing's first page. The scroll bar values are its only record of
 * position: pageOrigin reads them on every paint and pageAt inverts it. zoomAbout and
 * openOnFirstCard set those values only after updateScrollBars has fixed the ranges for the new
 * zoom. Zoom 1 maps one page inch to the screen's logical dots per inch. The wheel, keys and
 * context menu all end in zoomAbout or a scroll bar's value.
 */
#include "draw/render/DrawingView.h"

#include "draw/render/DrawingPainter.h"
#include "draw/render/DrawingPrint.h"
#include "draw/render/FirstCard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

constexpr int kMargin = 12;      // pixels of canvas round the page
constexpr int kCardMargin = 16;  // pixels between the view's corner and the first card
constexpr double kMinZoom = 0.01, kMaxZoom = 8;
constexpr double kZoomStep = 1.25;  // one wheel notch or one key press
const QColor kCanvas(0xC8, 0xCC, 0xD0);
const QColor kShadow(0x90, 0x94, 0x98);

void scrollBy(QScrollBar& bar, int wheelDelta) {
    // One notch is 120 units: with 3 lines per notch and a 20-pixel single step, a notch turned
    // away from the user moves the bar up by 60 pixels.
    bar.setValue(bar.value() - wheelDelta * QApplication::wheelScrollLines() * bar.singleStep() / 120);
}

}  // namespace

DrawingView::DrawingView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("DrawingControl2"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

DrawingView::~DrawingView() = default;

bool DrawingView::setSrc(const QString& path) {
    LaidOutDrawing drawing;
    // A blank path skips reading and leaves the drawing null, so false is returned.
    if (!path.trimmed().isEmpty()) drawing = readLaidOutDrawing(path.toStdString());
    const bool read = drawing != nullptr;
    showLaidOut(path, std::move(drawing));
    return read;
}

void DrawingView::showLaidOut(const QString& path, LaidOutDrawing drawing) {
    src_ = path;
    drawing_ = std::move(drawing);
    // Each drawing shown, even the same one again, resets zoom and position.
    openOnFirstCard();
}

const RenderedDrawing& DrawingView::drawing() const {
    // Without a drawing an empty one is returned, so print finds no pages.
    static const RenderedDrawing none;
    return drawing_ ? *drawing_ : none;
}

void DrawingView::setOpeningZoom(double zoom) {
    // Written as !(zoom > 0) so that NaN is refused along with zero and negatives.
    if (!(zoom > 0)) return;
    openingZoom_ = zoom;
    setZoom(zoom);
}

void DrawingView::setZoom(double zoom) { zoomAbout(zoom, QRectF(viewport()->rect()).center()); }

void DrawingView::zoomIn() { setZoom(zoom_ * kZoomStep); }

void DrawingView::zoomOut() { setZoom(zoom_ / kZoomStep); }

void DrawingView::showWholePage() {
    if (const double whole = wholePageZoom(); whole > 0) setZoom(whole);
}

double DrawingView::wholePageZoom() const {
    if (!hasDrawing()) return 0;
    const RenderedPage& page = drawing_->pages.front();
    if (!(page.width > 0) || !(page.height > 0)) return 0;
    const QSize area = viewport()->size();
    // An 800 by 600 viewport and an 11 by 8.5 inch page at 96 dpi give 776/1056 = 0.735 across and
    // 576/816 = 0.706 down, so 0.706; a tiny viewport counts as one pixel, keeping the result
    // positive.
    const double across = std::max(1, area.width() - 2 * kMargin) / (page.width * logicalDpiX());
    const double down = std::max(1, area.height() - 2 * kMargin) / (page.height * logicalDpiY());
    return std::min(across, down);
}

QSizeF DrawingView::pageSizeInPixels() const {
    if (!hasDrawing()) return {};
    const RenderedPage& page = drawing_->pages.front();
    return {page.width * logicalDpiX() * zoom_, page.height * logicalDpiY() * zoom_};
}

QPointF DrawingView::pageOrigin() const {
    const QSizeF page = pageSizeInPixels();
    const QSize area = viewport()->size();
    // A page smaller than the view sits in its middle.
    const double x = page.width() + 2 * kMargin < area.width() ? (area.width() - page.width()) / 2
                                                                : kMargin - horizontalScrollBar()->value();
    const double y = page.height() + 2 * kMargin < area.height() ? (area.height() - page.height()) / 2
                                                                  : kMargin - verticalScrollBar()->value();
    return {x, y};
}

QPointF DrawingView::pageAt(QPointF viewportPoint) const {
    const QPointF origin = pageOrigin();
    // The inverse of pageOrigin's mapping, dividing by pixels per inch at this zoom.
    return {(viewportPoint.x() - origin.x()) / (logicalDpiX() * zoom_),
            (viewportPoint.y() - origin.y()) / (logicalDpiY() * zoom_)};
}

void DrawingView::zoomAbout(double zoom, QPointF viewportPoint) {
    if (!(zoom > 0)) return;
    // Taken before the zoom changes, while pageOrigin still reflects the old zoom.
    const QPointF fixed = pageAt(viewportPoint);
    // However large the page, the least zoom still shows all of it.
    const double whole = wholePageZoom();
    const double least = whole > 0 ? std::min(kMinZoom, whole) : kMinZoom;
    zoom_ = std::clamp(zoom, least, kMaxZoom);
    // The ranges must match the new zoom first, since setValue clamps to the range and the old one
    // could cut the new position short.
    updateScrollBars();
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(kMargin + fixed.x() * logicalDpiX() * zoom_ - viewportPoint.x())));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround(kMargin + fixed.y() * logicalDpiY() * zoom_ - viewportPoint.y())));
    viewport()->update();
}

void DrawingView::openOnFirstCard() {
    zoom_ = openingZoom_;
    updateScrollBars();
    QPointF corner(0, 0);
    if (hasDrawing())
        if (const auto card = firstCard(drawing_->pages.front()))
            corner = {kMargin + card->x * logicalDpiX() * zoom_ - kCardMargin,
                      kMargin + card->y * logicalDpiY() * zoom_ - kCardMargin};
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(corner.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(corner.y())));
    viewport()->update();
}

void DrawingView::updateScrollBars() {
    QSizeF page = pageSizeInPixels();
    QSize area = viewport()->size();
    // The content is the page plus a margin on each side; the range is whatever exceeds the
    // viewport, 0 when it fits.
    int width = static_cast<int>(std::ceil(page.width())) + 2 * kMargin;
    int height = static_cast<int>(std::ceil(page.height())) + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, height - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    // 20 pixels is also the step scrollBy multiplies.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void DrawingView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kCanvas);
    if (!hasDrawing()) return;
    QRectF target(pageOrigin(), pageSizeInPixels());
    // The shadow goes first, 3 pixels down and right, so the page covers all of it but its right
    // and bottom edges.
    painter.fillRect(target.translated(3, 3), kShadow);
    paintDrawingPage(painter, drawing_->pages.front(), target, event->rect());
}

void DrawingView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The zoom stays; only the ranges follow the new size.
    updateScrollBars();
}

// No pixels are moved: each paint reads the scroll values afresh through pageOrigin.
void DrawingView::scrollContentsBy(int, int) { viewport()->update(); }

void DrawingView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A wheel turned with Shift may come as a sideways turn.
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (event->modifiers() & Qt::ControlModifier) {
        // Zooms about the cursor: two notches (240) multiply the zoom by 1.25 squared, 1.5625, and
        // a turn away from the user zooms in.
        zoomAbout(zoom_ * std::pow(kZoomStep, turn / 120.0), event->position());
    } else if (event->modifiers() & Qt::ShiftModifier) {
        // Whichever axis turned drives the horizontal bar.
        scrollBy(*horizontalScrollBar(), turn);
    } else {
        scrollBy(*verticalScrollBar(), delta.y());
        scrollBy(*horizontalScrollBar(), delta.x());
    }
    // Accepted in every branch, so the wheel never passes to the parent.
    event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // Ctrl and = also zoom in, so the plus key works without Shift.
        case Qt::Key_Equal: zoomIn(); return;
        case Qt::Key_Minus: zoomOut(); return;
        case Qt::Key_0: showWholePage(); return;
        default: break;
        }
    }
    // Everything else, scroll keys included, goes to QAbstractScrollArea.
    QAbstractScrollArea::keyPressEvent(event);
}

void DrawingView::contextMenuEvent(QContextMenuEvent* event) {
    if (!hasDrawing()) return;
    QMenu menu(this);
    menu.addAction("Zoom In\tCtrl++", this, &DrawingView::zoomIn);
    menu.addAction("Zoom Out\tCtrl+-", this, &DrawingView::zoomOut);
    menu.addAction("Whole Page\tCtrl+0", this, &DrawingView::showWholePage);
    menu.exec(event->globalPos());
}

bool DrawingView::print(QPrinter& printer) { return printDrawing(drawing(), printer); }

}  // namespace qm::draw
