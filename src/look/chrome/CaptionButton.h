#pragma once
// A close or minimise picture in a window's title area: shown at its own
// size, pressed and released by the left button only, a click acting on
// the window.

#include "look/controls/ButtonLook.h"

#include <QObject>

namespace qm::look {

class ImageControl;
class PictureCache;

class CaptionButton : public QObject {
    Q_OBJECT
public:
    // A button that keeps its look (the chooser's close picture) still clicks.
    CaptionButton(ImageControl& image, ChromeKind kind, const PictureCache& pictures, bool changesLook = true);

    ImageControl& image() const { return image_; }
    void showLook(ButtonLook look);

signals:
    void clicked();

private:
    ImageControl& image_;
    ChromeKind kind_;
    const PictureCache& pictures_;
};

}  // namespace qm::look
