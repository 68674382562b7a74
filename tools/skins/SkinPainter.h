#pragma once
// Paints the pictures of one skin from its design: the window backgrounds
// with their border, title band and the recess behind the caption
// pictures, and the twelve chrome pictures of the picture cache.

#include "SkinDesign.h"
#include "look/controls/ButtonLook.h"

#include <QImage>

namespace qm::skins {

QImage paintMainBackground(const SkinDesign& design);
QImage paintWindowBackground(const SkinDesign& design, look::TwipsSize windowSize);
QImage paintCachePicture(const SkinDesign& design, look::CacheElement element);

}  // namespace qm::skins
