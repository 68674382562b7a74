#pragma once
// The pictures the program draws itself, used until a skin supplies its own:
// the chrome pictures of the cache and the progress bar's green picture.

#include "look/controls/ButtonLook.h"

#include <QPixmap>

namespace qm::look {

// Buttons 95 x 23, close 18 x 13, minimise 18 x 12, check and radio 15 x 15,
// restore 16 x 12 pixels.
QPixmap builtInPicture(CacheElement element);

// A small green patterned picture, 33 x 28 pixels, stretched over the bar.
QPixmap builtInBarPicture();

}  // namespace qm::look
