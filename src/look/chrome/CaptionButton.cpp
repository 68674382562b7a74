/*
 * Makes an image control behave as a caption button by wiring it to a ClickTracker. Presses and
 * releases can swap its picture between the pressed and released cache elements for its kind, and
 * a left click is passed on as clicked.
 */
#include "look/chrome/CaptionButton.h"

#include "look/chrome/ClickTracker.h"
#include "look/controls/ImageControl.h"
#include "look/chrome/PictureCache.h"

namespace qm::look {

CaptionButton::CaptionButton(ImageControl& image, ChromeKind kind, const PictureCache& pictures, bool changesLook)
    : QObject(&image), image_(image), kind_(kind), pictures_(pictures) {
    // With no focus policy the picture does not take keyboard focus when it is clicked.
    image.setFocusPolicy(Qt::NoFocus);
    auto* tracker = new ClickTracker(image);
    if (changesLook) {
        auto answer = [this](bool press, MouseButton button) {
            // When captionButtonLook gives no look for this press or button, the picture is left
            // unchanged.
            if (const auto look = captionButtonLook(press, button)) showLook(*look);
        };
        connect(tracker, &ClickTracker::pressed, this, [answer](MouseButton b) { answer(true, b); });
        connect(tracker, &ClickTracker::released, this, [answer](MouseButton b) { answer(false, b); });
    }
    // The click is connected whatever changesLook says, so a button that keeps its look still
    // acts.
    connect(tracker, &ClickTracker::clicked, this, &CaptionButton::clicked);
}

void CaptionButton::showLook(ButtonLook look) { image_.setPicture(pictures_.picture(pictureFor(kind_, look))); }

}  // namespace qm::look
