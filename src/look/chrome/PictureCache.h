#pragma once
// The twelve chrome pictures every window shares (imgSkins of the main
// window): built-in pictures until a skin replaces them. Controls are
// given the cached picture itself, never a copy.

#include "look/controls/ButtonLook.h"

#include <QPixmap>
#include <array>

namespace qm::look {

class PictureCache {
public:
    // Starts with the built-in pictures.
    PictureCache();

    const QPixmap& picture(CacheElement element) const;
    void setPicture(CacheElement element, const QPixmap& picture);

private:
    std::array<QPixmap, kCacheSize> pictures_;
};

}  // namespace qm::look
