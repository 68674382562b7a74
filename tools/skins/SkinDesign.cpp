/*
 * Holds the two built-in skin definitions, plus the arithmetic that places each window's caption,
 * close and minimise pictures in the title band from a design's margins. chromePlace and the
 * painters read the same SkinDesign values. middle derives one flat colour from a shade, for
 * grounds that must match the midpoint of a gradient.
 */
#include "SkinDesign.h"

#include "look/skin/Colour.h"
#include "look/skin/Twips.h"

namespace qm::skins {

namespace {

// Packs the three channels into the scheme's integer form through look::colourValueOf.
std::int32_t colour(int red, int green, int blue) { return look::colourValueOf({red, green, blue}); }

// Close 18 x 13, minimise 18 x 12 and the title label 20 pixels high, each
// centred in the band.
constexpr int kCloseWidth = 18, kCloseHeight = 13, kMinimizeHeight = 12, kCaptionHeight = 20;

}  // namespace

// Each picture is centred vertically by integer halving. The close picture is placed from the
// right edge, and the minimise picture to its left, taken to be as wide as the close one. For Blue
// Steel (band 36, right margin 12, gap 6) in a 400-pixel window: the caption top is 8, the close
// picture sits at (370, 11) and the minimise picture at (346, 12).
ChromePlace chromePlace(const SkinDesign& design, look::TwipsSize windowSize) {
    const int width = look::twipsToPixels(windowSize.width);
    ChromePlace place{};
    place.captionLeft = design.captionLeft;
    place.captionTop = (design.bandHeight - kCaptionHeight) / 2;
    place.closeLeft = width - design.rightMargin - kCloseWidth;
    place.closeTop = (design.bandHeight - kCloseHeight) / 2;
    place.minimizeLeft = place.closeLeft - design.pictureGap - kCloseWidth;
    place.minimizeTop = (design.bandHeight - kMinimizeHeight) / 2;
    return place;
}

// The channel averages truncate and drop alpha: Blue Steel's body, (236, 241, 248) over (203, 215,
// 232), gives (219, 228, 240).
QColor middle(const look::Shade& shade) {
    return QColor((shade.top.red() + shade.bottom.red()) / 2, (shade.top.green() + shade.bottom.green()) / 2,
                  (shade.top.blue() + shade.bottom.blue()) / 2);
}

const std::vector<SkinDesign>& ownSkins() {
    // Blue Steel: navy band over a pale steel body, light buttons.
    const look::Shade steelBody{{236, 241, 248}, {203, 215, 232}, {20, 44, 84}};
    const QColor steelRecess(18, 40, 76);
    // Copper: brown band over a cream body, copper buttons with dark captions.
    const look::Shade copperBody{{252, 242, 226}, {232, 208, 176}, {84, 38, 12}};
    const QColor copperRecess(70, 30, 8);

    // Built once, on the first call, from the shade locals above; later calls return the same
    // vector. Each entry gives, in order: name, colours, band, body, chrome, motif, then band
    // height, caption left, right margin and picture gap.
    static const std::vector<SkinDesign> skins{
        {
            "Blue Steel",
            {colour(24, 40, 72), colour(255, 255, 255), colour(16, 40, 80), colour(255, 255, 255),
             colour(10, 20, 40), colour(240, 245, 252), 9},
            {{70, 112, 170}, {26, 56, 102}, {14, 34, 66}},
            steelBody,
            {
                {{250, 252, 255}, {186, 203, 227}, {72, 100, 144}},
                {{150, 174, 208}, {214, 226, 242}, {52, 78, 120}},
                {{222, 92, 84}, {150, 30, 26}, {96, 16, 14}},
                {{130, 24, 20}, {200, 70, 62}, {90, 12, 10}},
                {{108, 150, 206}, {40, 82, 142}, {16, 40, 80}},
                {{30, 64, 120}, {84, 124, 184}, {12, 34, 70}},
                Qt::white,
                {72, 100, 144},
                Qt::white,
                {30, 74, 140},
                {30, 74, 140},
                middle(steelBody),
                steelRecess,
            },
            {190, 204, 224},
            36, 16, 12, 6,
        },
        {
            "Copper",
            {colour(92, 40, 12), colour(255, 232, 196), colour(80, 34, 10), colour(255, 250, 240),
             colour(60, 30, 10), colour(255, 243, 224), 4},
            {{176, 102, 52}, {104, 48, 18}, {66, 28, 8}},
            copperBody,
            {
                {{248, 218, 178}, {214, 150, 92}, {120, 60, 20}},
                {{216, 156, 98}, {250, 214, 170}, {96, 44, 14}},
                {{240, 196, 120}, {196, 128, 44}, {110, 60, 14}},
                {{176, 112, 36}, {226, 180, 104}, {90, 48, 10}},
                {{236, 190, 140}, {184, 120, 70}, {110, 56, 20}},
                {{164, 102, 56}, {216, 170, 122}, {90, 44, 14}},
                {84, 36, 10},
                {120, 60, 20},
                {255, 252, 244},
                {170, 80, 24},
                {170, 80, 24},
                middle(copperBody),
                copperRecess,
            },
            {226, 196, 160},
            44, 28, 18, 8,
        },
    };
    return skins;
}

}  // namespace qm::skins
