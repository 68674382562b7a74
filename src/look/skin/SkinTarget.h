#pragma once
// What the skin operations see of a window and its controls: names, tags
// and kinds, and the few things they set. Windows implement it over their
// widgets; tests implement it over plain records.

#include "look/controls/ButtonLook.h"
#include "look/skin/Colour.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::look {

// A skin step that failed; LoadSkins passes it to its caller.
class SkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ControlKind { Image, Label, TextBox, ListBox, ComboBox, Other };

class SkinControl {
public:
    virtual ~SkinControl() = default;
    virtual std::string name() const = 0;
    virtual std::string tag() const = 0;
    virtual ControlKind kind() const = 0;

    // Image controls: show the cached picture itself.
    virtual void showPicture(CacheElement element) = 0;
    // Each returns false when the control has no such colour.
    virtual bool setTextColour(const Rgb& colour) = 0;
    virtual bool setBackColour(const Rgb& colour) = 0;
    virtual void moveTo(int leftTwips, int topTwips) = 0;
};

class SkinTarget {
public:
    virtual ~SkinTarget() = default;
    // The window's name ("mdiMainMenu" for the main window).
    virtual std::string name() const = 0;
    // Tag2; nullopt for a window that has no size name at all.
    virtual std::optional<std::string> sizeName() const = 0;
    // The window's controls, first to last.
    virtual std::vector<std::unique_ptr<SkinControl>> controls() = 0;

    // Shows the picture file as the window's background; throws SkinError
    // when the file cannot be read as a picture, or the window shows none.
    virtual void setBackgroundPicture(const std::filesystem::path& file) {
        throw SkinError("The window " + name() + " cannot show " + file.string());
    }
    // The main window keeps the picture cache: replaces one element by the
    // picture file; throws SkinError when it cannot be read.
    virtual void loadCachePicture(CacheElement, const std::filesystem::path& file) {
        throw SkinError("The window " + name() + " keeps no picture cache for " + file.string());
    }
};

inline constexpr const char* kMainWindowName = "mdiMainMenu";

}  // namespace qm::look
