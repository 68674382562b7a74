#pragma once
// Paints one page of a read drawing with a QPainter: the page's paper,
// paths and arrowheads, pictures, and text line by line as laid out.

#include "draw/render/RenderedDrawing.h"

#include <QRectF>

class QPainter;

namespace qm::draw {

// The page fills `target` (painter coordinates); the caller keeps its proportions.
void paintDrawingPage(QPainter& painter, const RenderedPage& page, const QRectF& target);
// The same, painting only what reaches into `exposed` (painter coordinates):
// a view that shows a small part of a large page paints that part alone.
void paintDrawingPage(QPainter& painter, const RenderedPage& page, const QRectF& target, const QRectF& exposed);

}  // namespace qm::draw
