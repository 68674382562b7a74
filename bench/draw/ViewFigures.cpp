// What showing a large saved drawing costs the window thread, against what
// is done aside: the file read and its text laid out (aside), the drawing
// handed to two views (the tree window's and the viewer's), and their paints
// at the opening zoom and zoomed out as far as the page or the view allows.
// Each paint a few times.
//
//   view_figures DRAWING.vsdx [PAINTS]
//
// Make a large drawing with draw_figures or the program (a dense schema from
// write_schema).

#include "draw/render/DrawingView.h"
#include "draw/render/LaidOutDrawing.h"

#include <QApplication>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the process holds in memory now.
long residentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_figures DRAWING.vsdx [PAINTS]\n");
        return 2;
    }
    const int paints = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    auto start = Clock::now();
    const draw::LaidOutDrawing drawing = draw::readLaidOutDrawing(argv[1]);
    if (!drawing) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    std::printf("read and laid out (aside)    %8.3f s, %ld MB resident after\n", secondsSince(start), residentMb());

    draw::DrawingView tree, viewer;
    for (draw::DrawingView* view : {&tree, &viewer}) {
        view->resize(624, 434);
        view->setOpeningZoom(0.75);
        view->show();
    }
    start = Clock::now();
    tree.showLaidOut(argv[1], drawing);
    viewer.showLaidOut(argv[1], drawing);
    std::printf("shown in both views          %8.3f s\n", secondsSince(start));

    const auto paint = [&](const char* what) {
        double worst = 0;
        for (int i = 0; i < paints; ++i) {
            start = Clock::now();
            (void)tree.grab();
            (void)viewer.grab();
            worst = std::max(worst, secondsSince(start));
        }
        std::printf("%-28s %8.3f s (both views, worst of %d)\n", what, worst, paints);
    };
    paint("paint at the opening zoom");
    tree.showWholePage();
    viewer.showWholePage();
    std::printf("page %.0f x %.0f in, zoom %.3f\n", drawing->pages.front().width, drawing->pages.front().height,
                viewer.zoom());
    paint("paint zoomed out");
    return 0;
}
