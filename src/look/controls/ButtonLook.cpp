/*
 * Maps mouse presses and releases to a button look, and a look to the cache picture that shows it;
 * nullopt means the event leaves the current look unchanged.
 */
#include "look/controls/ButtonLook.h"

namespace qm::look {

std::optional<ButtonLook> pictureButtonLook(bool press, MouseButton button) {
    // Any release from any button gives Released; only a left press gives Pressed, so a right
    // press returns nullopt.
    if (!press) return ButtonLook::Released;
    if (button == MouseButton::Left) return ButtonLook::Pressed;
    return std::nullopt;
}

std::optional<ButtonLook> captionButtonLook(bool press, MouseButton button) {
    if (button != MouseButton::Left) return std::nullopt;
    return press ? ButtonLook::Pressed : ButtonLook::Released;
}

CacheElement pictureFor(ChromeKind kind, ButtonLook look) {
    const bool pressed = look == ButtonLook::Pressed;
    switch (kind) {
    case ChromeKind::Close: return pressed ? CacheElement::CloseDown : CacheElement::CloseUp;
    case ChromeKind::Minimize: return pressed ? CacheElement::MinimizeDown : CacheElement::MinimizeUp;
    case ChromeKind::PictureButton: break;
    }
    // The picture button kind uses the plain button pictures.
    return pressed ? CacheElement::ButtonDown : CacheElement::ButtonUp;
}

}  // namespace qm::look
