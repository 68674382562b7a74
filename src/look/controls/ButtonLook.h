#pragma once
// How picture buttons and caption buttons answer the mouse: which look a
// press or a release gives, and which picture of the cache shows each look.

#include <optional>

namespace qm::look {

enum class MouseButton { Left, Right, Middle, Other };
enum class ButtonLook { Released, Pressed };

// The chrome pictures the cache holds, by element number.
enum class CacheElement : int {
    ButtonUp = 0,
    ButtonDown = 1,
    CheckOn = 2,
    CheckOff = 3,
    CloseUp = 4,
    CloseDown = 5,
    MinimizeUp = 6,
    MinimizeDown = 7,
    RadioOn = 8,
    RadioOff = 9,
    RestoreUp = 10,
    RestoreDown = 11,
};
inline constexpr int kCacheSize = 12;

// A picture button: a left press presses it, any release releases it.
std::optional<ButtonLook> pictureButtonLook(bool press, MouseButton button);

// A close or minimise picture: only the left button moves it.
std::optional<ButtonLook> captionButtonLook(bool press, MouseButton button);

enum class ChromeKind { PictureButton, Close, Minimize };
CacheElement pictureFor(ChromeKind kind, ButtonLook look);

}  // namespace qm::look
