/*
 * Holds one pixmap per cache element, indexed by the element's numeric value, and fills them with
 * the built-in drawings when constructed.
 */
#include "look/chrome/PictureCache.h"

#include "look/chrome/BuiltInPictures.h"

namespace qm::look {

PictureCache::PictureCache() {
    // Casting each index back to CacheElement covers every element numbered below kCacheSize.
    for (int i = 0; i < kCacheSize; ++i) pictures_[static_cast<std::size_t>(i)] = builtInPicture(static_cast<CacheElement>(i));
}

const QPixmap& PictureCache::picture(CacheElement element) const {
    // at() throws std::out_of_range for an element beyond the array.
    return pictures_.at(static_cast<std::size_t>(element));
}

void PictureCache::setPicture(CacheElement element, const QPixmap& picture) {
    pictures_.at(static_cast<std::size_t>(element)) = picture;
}

}  // namespace qm::look
