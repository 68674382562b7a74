// A saved drawing painted into a picture through the program's own renderer,
// to look at a drawing as a reader sees it: the whole page, or a part of it
// at a scale where its text can be read.
//
//   paint_drawing DRAWING.vsdx OUT.png [PIXELS_PER_INCH [LEFT TOP WIDTH HEIGHT]]
//
// The part is given in inches from the page's top left corner. Pixels per
// inch default to 8 for the whole page; 96 shows a part as on a screen at
// full size.

#include "draw/render/DrawingPainter.h"
#include "draw/render/LaidOutDrawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace qm;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4 && argc != 8) {
        std::fprintf(stderr, "usage: paint_drawing DRAWING.vsdx OUT.png [PIXELS_PER_INCH [LEFT TOP WIDTH HEIGHT]]\n");
        return 2;
    }
    const draw::LaidOutDrawing drawing = draw::readLaidOutDrawing(argv[1]);
    if (!drawing || drawing->pages.empty()) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    const draw::RenderedPage& page = drawing->pages.front();
    const double perInch = argc > 3 ? std::atof(argv[3]) : 8;
    QRectF part(0, 0, page.width, page.height);
    if (argc == 8) part = QRectF(std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]));
    const double width = std::ceil(part.width() * perInch), height = std::ceil(part.height() * perInch);
    // A picture larger than this is more than a viewer shows; ask for fewer pixels an inch.
    constexpr double kLargest = 20000;
    if (perInch <= 0 || width < 1 || height < 1 || width > kLargest || height > kLargest) {
        std::fprintf(stderr, "a picture of %.0f x %.0f pixels: give a part or fewer pixels an inch\n", width, height);
        return 2;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF target(-part.x() * perInch, -part.y() * perInch, page.width * perInch, page.height * perInch);
    draw::paintDrawingPage(painter, page, target, QRectF(image.rect()));
    painter.end();
    if (!image.save(argv[2])) {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 1;
    }
    std::printf("page %.1f x %.1f in; %s: %d x %d pixels\n", page.width, page.height, argv[2], image.width(), image.height());
    return 0;
}
