#pragma once
// A control's place given in twips, as a rectangle in pixels.

#include "look/skin/Twips.h"

#include <QRect>

namespace qm::browse {

inline QRect twipsRect(int left, int top, int width, int height) {
    using look::twipsToPixels;
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

}  // namespace qm::browse
