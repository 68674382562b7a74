// qm-skins OUT: paints the program's own skins and the settings window's
// pictures, and writes their settings files, into OUT/Skins and OUT/Bitmaps.
// Run by the build; the program folder takes its Skins and Bitmaps from OUT.

#include "BitmapPainter.h"
#include "SkinDesign.h"
#include "SkinPainter.h"

#include "core/IniFile.h"
#include "look/skin/SkinFiles.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/Twips.h"
#include "look/settings/VisioBackgrounds.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace qm;
using namespace qm::skins;

namespace {

// Encodes the image as JPEG at quality 95 whatever extension the file name has, and turns a failed
// write into an exception that carries the path and the writer's own reason, which main reports
// before exiting with 1.
void save(const QImage& image, const fs::path& file) {
    QImageWriter writer(QString::fromStdString(file.string()), "jpeg");
    writer.setQuality(95);
    if (!writer.write(image)) throw std::runtime_error("cannot write " + file.string() + ": " +
                                                       writer.errorString().toStdString());
}

// Pairs colour i with key i, so the keys table needs at least seven entries and its order fixes
// what each slot means; each value is written as a decimal integer under the colours section.
void writeColours(const std::array<std::int32_t, 7>& colours, const fs::path& settings) {
    for (std::size_t i = 0; i < colours.size(); ++i)
        WriteINI(std::string(look::kColorsSection), std::string(look::kColourKeys[i]), std::to_string(colours[i]),
                 settings);
}

void writeSkin(const SkinDesign& design, const fs::path& skinsFolder) {
    const fs::path folder = skinsFolder / design.name;
    fs::create_directories(folder);
    // The settings file is deleted before any key goes in, so each run starts it afresh rather
    // than adding to the previous run's file.
    const fs::path settings = folder / (design.name + ".Ini");
    fs::remove(settings);
    writeColours(design.colours, settings);

    save(paintMainBackground(design), folder / look::kMainBackgroundFile);
    // Each skinned size gets its own background and a section, named after the size, holding six
    // caption and button positions; the dereference assumes every listed size name resolves to a
    // size.
    for (const auto sizeName : look::kSkinnedSizeNames) {
        const auto size = *look::sizeOfSizeName(sizeName);
        save(paintWindowBackground(design, size), folder / look::backgroundFileOf(sizeName));
        const ChromePlace place = chromePlace(design, size);
        const std::pair<std::string_view, int> keys[] = {
            {"CaptionLeft", place.captionLeft}, {"CaptionTop", place.captionTop},
            {"CloseLeft", place.closeLeft},     {"CloseTop", place.closeTop},
            {"MinimizeLeft", place.minimizeLeft}, {"MinimizeTop", place.minimizeTop},
        };
        // Positions are worked out in pixels but stored in twips.
        for (const auto& [key, pixels] : keys)
            WriteINI(std::string(sizeName), std::string(key), std::to_string(look::pixelsToTwips(pixels)), settings);
    }
    // Walks the cache by casting 0 to kCacheSize - 1 to the element enum, which relies on its
    // values running contiguously from zero.
    for (int i = 0; i < look::kCacheSize; ++i) {
        const auto element = static_cast<look::CacheElement>(i);
        save(paintCachePicture(design, element), folder / look::cachePictureFile(element));
    }
}

// The colours used while skins are off: the built-in scheme, readable on the
// windows' built-in face.
void writeSkinsOffColours(const fs::path& skinsFolder) {
    const look::SkinState builtIn = look::withBuiltInColours({});
    // The file name is only the extension and sits beside the skin folders; the seven colours must
    // be listed in the same order as the colour keys.
    const fs::path settings = skinsFolder / ".Ini";
    fs::remove(settings);
    writeColours({builtIn.LabelForeColor, builtIn.TitleColor, builtIn.ButtonForeColor, builtIn.TextBoxBackColor,
                  builtIn.TextBoxForeColor, builtIn.ListBoxBackColor, builtIn.ButtonDownForeColor},
                 settings);
}

void writeSkinList(const fs::path& skinsFolder) {
    // Binary mode keeps each line ending a bare newline on every platform, and the stream is
    // checked once after all names are written.
    std::ofstream list(skinsFolder / look::kSkinListFile, std::ios::binary | std::ios::trunc);
    for (const auto& design : ownSkins()) list << design.name << "\n";
    if (!list) throw std::runtime_error("cannot write the skin list");
}

void writeBitmaps(const fs::path& bitmapsFolder) {
    fs::create_directories(bitmapsFolder);
    save(paintColorPicker(), bitmapsFolder / look::kColorPickerFile);
    save(paintColorSquare(), bitmapsFolder / look::kColorSquareFile);
    save(paintBackgroundStrip(), bitmapsFolder / look::kVisioBackgroundStripFile);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qm-skins OUT\n";
        return 2;
    }
    // Painting needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform is set before this object is built, and painting needs the object to
    // exist.
    QGuiApplication app(argc, argv);
    try {
        const fs::path out = argv[1];
        const fs::path skinsFolder = out / "Skins";
        fs::create_directories(skinsFolder);
        for (const auto& design : ownSkins()) writeSkin(design, skinsFolder);
        writeSkinsOffColours(skinsFolder);
        writeSkinList(skinsFolder);
        writeBitmaps(out / "Bitmaps");
        // Runs after everything is written: the first part missing from any skin folder aborts
        // with exit 1, leaving the files already written in place.
        for (const auto& design : ownSkins())
            for (const auto& missing : look::missingSkinParts(skinsFolder, design.name))
                throw std::runtime_error("the skin " + design.name + " lacks " + missing);
    } catch (const std::exception& e) {
        std::cerr << "qm-skins: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
