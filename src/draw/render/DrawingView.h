#pragma once
// The drawing control of the tree, isolation and viewer windows: shows the
// first page of the drawing file named by Src, with scroll bars, and prints
// the drawing it shows. Each drawing opens at the window's opening zoom on
// its first card. Inside it the user zooms (Ctrl and the wheel, Ctrl and
// + or -), scrolls (the wheel; with Shift sideways) and sees the whole page
// (Ctrl+0); the right button offers the same as a menu.

#include "draw/render/LaidOutDrawing.h"

#include <QAbstractScrollArea>
#include <QString>

class QPrinter;

namespace qm::draw {

class DrawingView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    // The path of the drawing shown; "" shows nothing. A file that cannot be
    // read shows nothing either, and gives false; Src keeps the path.
    bool setSrc(const QString& path);
    // The same with the file already read and laid out (elsewhere, off this
    // thread); a null drawing shows nothing.
    void showLaidOut(const QString& path, LaidOutDrawing drawing);
    QString src() const { return src_; }
    bool hasDrawing() const { return drawing_ && !drawing_->pages.empty(); }
    const RenderedDrawing& drawing() const;
    // The drawing shown, shared with the other views that show it.
    const LaidOutDrawing& laidOut() const { return drawing_; }

    // The zoom every drawing opens at; also the zoom from now on.
    void setOpeningZoom(double zoom);
    // 1 shows the page at its real size on the screen. The point of the page
    // in the middle of the view stays there.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();
    // The whole page in the view.
    void showWholePage();
    // The page point, in inches, at a point of the viewport.
    QPointF pageAt(QPointF viewportPoint) const;

    // Prints every page of the drawing shown, each fitted to the printer's
    // page. False when nothing is shown or the printer fails.
    bool print(QPrinter& printer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QSizeF pageSizeInPixels() const;
    // The zoom that shows the whole first page in the view; 0 without one.
    double wholePageZoom() const;
    // Where the page's top-left corner lies in the viewport.
    QPointF pageOrigin() const;
    void updateScrollBars();
    // Zooms so that the page point under the viewport point stays there.
    void zoomAbout(double zoom, QPointF viewportPoint);
    void openOnFirstCard();

    LaidOutDrawing drawing_;
    QString src_;
    double zoom_ = 1;
    double openingZoom_ = 1;
};

}  // namespace qm::draw
