/*
 * Paints three 16 by 16 node pictures on transparent pixmaps, drawn afresh on each call, and maps
 * picture numbers 1 to 3 to them.
 */
#include "browse/widgets/TreePictures.h"

#include <QPainter>
#include <QPixmap>

namespace qm::browse {

namespace {

QPixmap blank() {
    // Filled transparent, since a new pixmap's contents are undefined and the row's background
    // must show around each drawing.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A record: a box with a title band.
QPixmap recordPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(90, 70, 20));
    p.setBrush(QColor(255, 236, 160));
    p.drawRect(2, 3, 11, 10);
    // The band fills inside the outline, one pixel in from its left and top.
    p.fillRect(3, 4, 10, 3, QColor(220, 170, 60));
    return pixmap;
}

// A schema: a database drum.
QPixmap schemaPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    // Antialiased with half-pixel positions, so one-pixel outlines land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 50, 110));
    p.setBrush(QColor(110, 160, 230));
    p.drawRect(QRectF(2.5, 4, 11, 9));
    p.drawEllipse(QRectF(2.5, 10, 11, 5));
    p.setBrush(QColor(170, 205, 250));
    // The lighter top ellipse is drawn last, so it covers the body's top edge.
    p.drawEllipse(QRectF(2.5, 1.5, 11, 5));
    return pixmap;
}

// An entry record: a closed book.
QPixmap entryPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(20, 80, 30));
    p.setBrush(QColor(90, 170, 90));
    p.drawRect(3, 2, 10, 12);
    p.fillRect(4, 3, 2, 11, QColor(40, 110, 50));
    p.setPen(Qt::white);
    p.drawLine(7, 5, 11, 5);
    return pixmap;
}

}  // namespace

QIcon treePicture(int picture) {
    switch (picture) {
    case 1: return QIcon(recordPicture());
    case 2: return QIcon(schemaPicture());
    case 3: return QIcon(entryPicture());
    // Any other number, 0 included, gives a null icon and the row shows no picture.
    default: return {};
    }
}

}  // namespace qm::browse
