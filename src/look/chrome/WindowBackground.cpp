/*
 * Stores and reads a window's background picture according to the kind of window. A SkinnedWindow
 * keeps the picture itself. A main window whose central widget is a QMdiArea puts it on that area.
 * Any other widget takes it as its palette's Window brush, with auto-fill on. windowBackground
 * reads back from the same three places in the same order.
 */
#include "look/chrome/WindowBackground.h"

#include "look/skin/SkinTarget.h"
#include "look/chrome/SkinnedWindow.h"

#include <QImageReader>
#include <QMainWindow>
#include <QMdiArea>

namespace qm::look {

namespace {

// Null unless the widget is a QMainWindow whose central widget is a QMdiArea; a main window with
// any other central widget falls through to the palette branch.
QMdiArea* windowArea(const QWidget& window) {
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

}  // namespace

void setWindowBackground(QWidget& window, const QPixmap& picture) {
    if (auto* skinned = qobject_cast<SkinnedWindow*>(&window)) {
        skinned->setBackgroundPicture(picture);
    } else if (QMdiArea* area = windowArea(window)) {
        area->setBackground(QBrush(picture));
    } else {
        QPalette palette = window.palette();
        palette.setBrush(QPalette::Window, QBrush(picture));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
}

QPixmap windowBackground(const QWidget& window) {
    if (const auto* skinned = qobject_cast<const SkinnedWindow*>(&window)) return skinned->backgroundPicture();
    if (const QMdiArea* area = windowArea(window)) return area->background().texture();
    return window.palette().brush(QPalette::Window).texture();
}

QPixmap readPictureFile(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    // The format is taken from the file's bytes, so a file whose extension does not match its
    // content still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // A null image means the read failed, and the reader's own error text goes into the SkinError.
    if (image.isNull())
        throw SkinError("The picture " + file.string() + " cannot be read: " + reader.errorString().toStdString());
    return QPixmap::fromImage(image);
}

}  // namespace qm::look
