#pragma once
// The drawing control of the tree, isolation and viewer windows: shows the
// first page of the drawing file named by Src at a zoom, with scroll bars,
// and prints the drawing it shows.

#include "draw/render/RenderedDrawing.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>

class QPrinter;

namespace qm::draw {

class QtTextMeasurer;

class DrawingView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    // The path of the drawing shown; "" shows nothing. A file that cannot be
    // read shows nothing either, and gives false; Src keeps the path.
    bool setSrc(const QString& path);
    // The same with the file already read (elsewhere, off this thread);
    // false when its text cannot be laid out.
    bool showRead(const QString& path, RenderedDrawing drawing);
    QString src() const { return src_; }
    bool hasDrawing() const { return !drawing_.pages.empty(); }
    const RenderedDrawing& drawing() const { return drawing_; }

    // 1 shows the page at its real size on the screen.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

    // Prints every page of the drawing shown, each fitted to the printer's
    // page. False when nothing is shown or the printer fails.
    bool print(QPrinter& printer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizeInPixels() const;
    void updateScrollBars();

    std::unique_ptr<QtTextMeasurer> measurer_;
    RenderedDrawing drawing_;
    QString src_;
    double zoom_ = 1;
};

}  // namespace qm::draw
