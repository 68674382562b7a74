#pragma once
// Where a skin's title band ends in a window's background picture, read
// from the picture itself rather than from the code that places controls.

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace qm::test {

// The first row, down the left edge, that is nearer the body's colour than
// the band's.
inline int titleBandEnd(const QImage& background) {
    const QColor band = background.pixelColor(10, 3), body = background.pixelColor(10, background.height() / 2);
    auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    int end = 0;
    while (end < background.height() &&
           distance(background.pixelColor(10, end), band) <= distance(background.pixelColor(10, end), body))
        ++end;
    return end;
}

}  // namespace qm::test
