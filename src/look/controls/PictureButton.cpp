/*
 * Joins a caption label and an image control into one button. Click trackers go on the label, and
 * also on the picture in LabelAndPicture mode; they forward clicks as clicked. Unless the mode is
 * None, they also pass presses and releases to answer, which asks pictureButtonLook whether the
 * event changes the look. showLook reads the picture cache and the skin colours each time it runs.
 */
#include "look/controls/PictureButton.h"

#include "look/chrome/ClickTracker.h"
#include "look/skin/Colour.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinState.h"

#include <QLabel>

namespace qm::look {

PictureButton::PictureButton(QLabel& caption, ImageControl& picture, MouseMode mode, const SkinState& skin,
                             const PictureCache& pictures)
    : QObject(&caption), caption_(caption), picture_(picture), skin_(skin), pictures_(pictures) {
    // Picture buttons take no keyboard focus.
    caption.setFocusPolicy(Qt::NoFocus);
    picture.setFocusPolicy(Qt::NoFocus);

    // In Label and None modes only the label gets a tracker, so a click on the picture alone does
    // not count.
    std::vector<QWidget*> answering{&caption};
    if (mode == MouseMode::LabelAndPicture) answering.push_back(&picture);
    for (QWidget* control : answering) {
        auto* tracker = new ClickTracker(*control);
        if (mode != MouseMode::None) {
            connect(tracker, &ClickTracker::pressed, this, [this](MouseButton b) { answer(true, b); });
            connect(tracker, &ClickTracker::released, this, [this](MouseButton b) { answer(false, b); });
        }
        connect(tracker, &ClickTracker::clicked, this, &PictureButton::clicked);
    }
}

void PictureButton::answer(bool press, MouseButton button) {
    // When pictureButtonLook gives no look for the event, the button keeps the look it already
    // shows.
    if (const auto look = pictureButtonLook(press, button)) showLook(*look);
}

void PictureButton::showLook(ButtonLook look) {
    picture_.setPicture(pictures_.picture(pictureFor(ChromeKind::PictureButton, look)));
    // Only the pressed look takes its colour from pressedCaptionColour, which chooses between the
    // down and the normal fore colours; every other look uses the normal fore colour.
    const Rgb colour = look == ButtonLook::Pressed
                           ? pressedCaptionColour(skin_.ButtonDownForeColor, skin_.ButtonForeColor)
                           : rgbOfColourValue(skin_.ButtonForeColor);
    setTextColour(caption_, toQColor(colour));
}

void PictureButton::setEnabled(bool enabled) {
    caption_.setEnabled(enabled);
    picture_.setEnabled(enabled);
}

bool PictureButton::isEnabled() const { return caption_.isEnabled(); }

}  // namespace qm::look
