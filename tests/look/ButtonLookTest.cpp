/*
 * Checks the widget-free rules behind the skinned buttons: which mouse events give which button
 * look, which cached picture each look shows, and how packed colour values, palette indices and
 * RGB triples convert into one another.
 */
#include "look/controls/ButtonLook.h"
#include "look/skin/Colour.h"

#include <gtest/gtest.h>

using namespace qm::look;

TEST(ButtonLookTest, PictureButtonsPressOnTheLeftAndReleaseOnAny) {
    struct Case {
        bool press;
        MouseButton button;
        // An empty look means the event leaves the button as it is.
        std::optional<ButtonLook> look;
    } cases[] = {
        {true, MouseButton::Left, ButtonLook::Pressed},    {true, MouseButton::Right, std::nullopt},
        {true, MouseButton::Middle, std::nullopt},         {false, MouseButton::Left, ButtonLook::Released},
        {false, MouseButton::Right, ButtonLook::Released}, {false, MouseButton::Middle, ButtonLook::Released},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureButtonLook(c.press, c.button), c.look);
}

TEST(ButtonLookTest, CaptionButtonsAnswerOnlyTheLeftButton) {
    EXPECT_EQ(captionButtonLook(true, MouseButton::Left), ButtonLook::Pressed);
    EXPECT_EQ(captionButtonLook(false, MouseButton::Left), ButtonLook::Released);
    for (auto button : {MouseButton::Right, MouseButton::Middle, MouseButton::Other}) {
        EXPECT_FALSE(captionButtonLook(true, button));
        EXPECT_FALSE(captionButtonLook(false, button));
    }
}

TEST(ButtonLookTest, EachLookShowsItsCachePicture) {
    EXPECT_EQ(pictureFor(ChromeKind::PictureButton, ButtonLook::Released), CacheElement::ButtonUp);
    EXPECT_EQ(pictureFor(ChromeKind::PictureButton, ButtonLook::Pressed), CacheElement::ButtonDown);
    // The close and minimise pictures are checked by their numeric values.
    EXPECT_EQ(static_cast<int>(pictureFor(ChromeKind::Close, ButtonLook::Released)), 4);
    EXPECT_EQ(static_cast<int>(pictureFor(ChromeKind::Close, ButtonLook::Pressed)), 5);
    EXPECT_EQ(static_cast<int>(pictureFor(ChromeKind::Minimize, ButtonLook::Released)), 6);
    EXPECT_EQ(static_cast<int>(pictureFor(ChromeKind::Minimize, ButtonLook::Pressed)), 7);
}

TEST(ButtonLookTest, PressedCaptionTakesAPaletteColour) {
    // The released colour is passed in packed form, which pressedCaptionColour falls back to.
    const std::int32_t released = colourValueOf({10, 20, 30});
    EXPECT_EQ(pressedCaptionColour(0, released), (Rgb{0, 0, 0}));
    // The palette covers indices 0 to 15; negatives and anything from 16 up fall outside it.
    EXPECT_EQ(pressedCaptionColour(4, released), (Rgb{128, 0, 0}));
    EXPECT_EQ(pressedCaptionColour(7, released), (Rgb{192, 192, 192}));
    EXPECT_EQ(pressedCaptionColour(14, released), (Rgb{255, 255, 0}));
    EXPECT_EQ(pressedCaptionColour(15, released), (Rgb{255, 255, 255}));
    // Outside the palette the caption keeps its released colour.
    for (std::int32_t index : {-1, 16, 255, 0x00FF00})
        EXPECT_EQ(pressedCaptionColour(index, released), (Rgb{10, 20, 30})) << index;
}

TEST(ButtonLookTest, ColourValuesHoldRedGreenBlueFromTheLowByte) {
    // Red sits in the low byte: 255 is pure red, 16711680 (0xFF0000) is pure blue, and 0x00804020
    // splits into red 0x20, green 0x40 and blue 0x80.
    EXPECT_EQ(rgbOfColourValue(255), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbOfColourValue(16711680), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgbOfColourValue(0x00804020), (Rgb{0x20, 0x40, 0x80}));
    EXPECT_EQ(colourValueOf({0x20, 0x40, 0x80}), 0x00804020);

    // Negative values name system colours by their low byte.
    constexpr std::int32_t kSystem = -2147483647 - 1;
    // kSystem sets only the sign bit, so OR-ing in 5 gives a negative value whose low byte is 5.
    EXPECT_EQ(rgbOfColourValue(kSystem | 5), (Rgb{255, 255, 255})) << "window background";
    EXPECT_EQ(rgbOfColourValue(kSystem | 8), (Rgb{0, 0, 0})) << "window text";
    EXPECT_EQ(rgbOfColourValue(kSystem | 15), (Rgb{212, 208, 200})) << "button face";
    // A low byte that names no system colour gives black.
    EXPECT_EQ(rgbOfColourValue(kSystem | 200), (Rgb{0, 0, 0})) << "no such system colour";
    EXPECT_TRUE(isSystemColour(kSystem | 5));
    // A plain RGB value, even with every channel at 255, has its sign bit clear and so is not a
    // system colour.
    EXPECT_FALSE(isSystemColour(0x00FFFFFF));
}
