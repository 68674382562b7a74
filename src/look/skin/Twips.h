#pragma once
// Window geometry is kept in twips, as the skin settings files give it; the
// screen works in pixels at a fixed 15 twips per pixel.

namespace qm::look {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel, halves away from zero (4505 twips are 300 pixels).
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace qm::look
