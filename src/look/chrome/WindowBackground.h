#pragma once
// A window's background picture: a skinned window draws it under its
// controls, the main window shows it in its window area. Other windows take
// it as their fill.

#include <QPixmap>
#include <filesystem>

class QWidget;

namespace qm::look {

void setWindowBackground(QWidget& window, const QPixmap& picture);
QPixmap windowBackground(const QWidget& window);

// The picture in the file, read by its content; throws SkinError when the
// file holds no picture that can be read.
QPixmap readPictureFile(const std::filesystem::path& file);

}  // namespace qm::look
