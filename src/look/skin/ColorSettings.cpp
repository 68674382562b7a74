/*
 * Reads and stores the settings window's choices. The scheme colours go to the skin's settings
 * file. The drawing background, start-up form and diagram colour go through the settings store.
 * The skin choice, the window place and Auto Apply go to the local INI, and the stored locations
 * and background are read back from the ApplicationSetting table. A changed flag, cleared only by
 * a successful save or by declining to save before a skin switch, decides whether closing or
 * switching skin first asks to save. Failures are caught, logged with an error number and returned
 * as false rather than passed on.
 */
#include "look/skin/ColorSettings.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "look/skin/SkinFiles.h"
#include "look/skin/SkinNumber.h"
#include "look/skin/SkinsAndColors.h"
#include "look/settings/VisioBackgrounds.h"

#include <cmath>
#include <limits>

namespace qm::look {

std::string_view backgroundNameOf(std::int64_t index) {
    // Out-of-range indexes such as -1 or 18 fall back to "Background none" instead of reading past
    // the name table.
    if (index < 0 || index >= static_cast<std::int64_t>(kVisioBackgroundNames.size())) return "Background none";
    return kVisioBackgroundNames[static_cast<std::size_t>(index)];
}

namespace {

// The whole number at the start of the text, rounded down; nullopt when it
// does not fit.
std::optional<std::int32_t> wholeNumberDown(const std::string& text) {
    const auto number = readSkinNumber(text);
    if (!number) return std::nullopt;
    // Flooring comes before the range check, so a read value of 3.9 gives 3 and -0.5 gives -1.
    const double down = std::floor(*number);
    // Casting a double outside the int32 range is undefined, so such values become nullopt
    // instead.
    if (down < std::numeric_limits<std::int32_t>::min() || down > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(down);
}

}  // namespace

SchemeColours coloursToStore(const std::array<Rgb, 6>& shown, const SchemeColours& loaded) {
    SchemeColours values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = shown[i] == rgbOfColourValue(loaded[i]) ? loaded[i] : colourValueOf(shown[i]);
    return values;
}

StoredSettings readStoredSettings(const db::Connection& db) {
    StoredSettings stored;
    bool seenReport = false, seenVisio = false, seenColour = false, seenBackground = false;
    // The first row of each name counts, as for every other reader of the table.
    for (const db::Row& row : db.query("SELECT settingname, settingvalue FROM ApplicationSetting ORDER BY rowid")) {
        // Rows without a name are skipped without using up any name's first-row slot.
        if (row.isNull("settingname")) continue;
        const std::string& name = row.text("settingname");
        const db::Value& value = row["settingvalue"];
        if (!seenReport && equalsNoCase(name, "ReportLocation")) {
            seenReport = true;
            if (value) stored.ReportLocation = trimBlanks(*value);
        } else if (!seenVisio && equalsNoCase(name, "visiolocation")) {
            seenVisio = true;
            if (value) stored.VisioLocation = trimBlanks(*value);
        } else if (!seenColour && equalsNoCase(name, "DiagramColor")) {
            seenColour = true;
            // The value is compared with "True" as stored, without the trimming the other values
            // get.
            stored.DiagramColor = value == "True";
        } else if (!seenBackground && equalsNoCase(name, "visiobackground")) {
            seenBackground = true;
            // Unreadable or int32-overflowing text gives index 0; a negative or too-large index
            // that fits is kept and only mapped to "Background none" when a name is needed.
            if (value) stored.BackgroundIndex = wholeNumberDown(trimBlanks(*value)).value_or(0);
        }
    }
    return stored;
}

ColorSettings::ColorSettings(SkinsAndColors& skins, const SettingsStore& settings, std::filesystem::path localIni,
                             const LogBook& log, UiPort& ui)
    : skins_(skins), settings_(settings), localIni_(std::move(localIni)), log_(log), ui_(ui) {}

namespace {

// The error number a file that cannot be written is reported with.
constexpr std::int32_t kFileNotWritableNumber = 75;

class FileNotWritable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void ColorSettings::writeColours(const SchemeColours& colours) const {
    const std::filesystem::path skinFile = skins_.skinSettingsFile();
    // A skin without a settings file counts as a write failure, so SaveChanges reports it like any
    // other.
    if (skinFile.empty())
        throw FileNotWritable("The skin \"" + skins_.state().SkinScheme + "\" has no settings file to write");
    // Keys are written one by one, so a failure part-way leaves the earlier ones already changed.
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (!writeINIKey(std::string(kColorsSection), std::string(kColourKeys[i]), std::to_string(colours[i]),
                         skinFile))
            throw FileNotWritable("The skin settings file " + skinFile.string() + " cannot be written");
}

bool ColorSettings::SaveChanges(const SettingsToSave& values) {
    // The first failing step stops the later ones and leaves changed_ set, so the window still
    // counts as unsaved.
    try {
        writeColours(values.colours);
        settings_.savevisiobackground(values.BackgroundIndex, std::string(backgroundNameOf(values.BackgroundIndex)));
        settings_.savestartupform(values.startUpForm);
    } catch (const std::exception& error) {
        reportFailure("SaveChanges", error);
        return false;
    }
    changed_ = false;
    skins_.state().ColorsChanged = true;
    return true;
}

bool ColorSettings::mayClose(const std::function<SettingsToSave()>& current) {
    if (!changed_) return true;
    // Cancel keeps the window open, Yes closes only if the save succeeded, and No closes with
    // changed_ left as it was.
    const Answer answer = askToSave();
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::Yes) return SaveChanges(current());
    return true;
}

void ColorSettings::switchSkin(const std::string& name) {
    SkinState& state = skins_.state();
    // UseSkins is forced on along with the new name, both in memory and in the local INI.
    state.SkinScheme = name;
    state.UseSkins = true;
    WriteINI("Skins", "UseSkins", "True", localIni_);
    WriteINI("Skins", "SkinScheme", name, localIni_);
    state.SkinChanged = true;
    state.ColorsChanged = true;
}

bool ColorSettings::storeDiagramColour(bool on) {
    try {
        // Stored at once rather than held for SaveChanges, and changed_ is left untouched.
        settings_.savediagramcolor(on ? "True" : "False");
        return true;
    } catch (const std::exception& error) {
        reportFailure("imgVisioSet_Click", error);
        return false;
    }
}

bool ColorSettings::chooseSkin(const std::string& name, const std::function<SettingsToSave()>& current) {
    if (changed_) {
        // Unlike mayClose, No clears changed_ before switching, and a failed save on Yes cancels
        // the switch just as Cancel does.
        switch (askToSave()) {
        case Answer::Cancel: return false;
        case Answer::Yes:
            if (!SaveChanges(current())) return false;
            break;
        default: changed_ = false; break;
        }
    }
    switchSkin(name);
    return true;
}

bool ColorSettings::storeStartUpForm(const std::string& name) {
    // The flag is raised before the store is tried, so even a failed write still leads to the save
    // question on close.
    changed_ = true;
    try {
        settings_.savestartupform(name);
        return true;
    } catch (const std::exception& error) {
        reportFailure("cboStartUpForm_Click", error);
        return false;
    }
}

bool ColorSettings::readAutoApply() const {
    // Matched without regard to case; a missing key or any other text reads as off.
    return equalsNoCase(ReadINI(kSettingsWindowName, "AutoApply", localIni_), "True");
}

void ColorSettings::SaveINISettings(int leftTwips, int topTwips, bool autoApply) const {
    WriteINI(kSettingsWindowName, "Left", std::to_string(leftTwips), localIni_);
    WriteINI(kSettingsWindowName, "Top", std::to_string(topTwips), localIni_);
    WriteINI(kSettingsWindowName, "AutoApply", autoApply ? "True" : "False", localIni_);
}

Answer ColorSettings::askToSave() const {
    return ui_.show(
        MessageBox{"Save changes before exiting?", "Save Changes...", Buttons::YesNoCancel, Icon::Question});
}

void ColorSettings::reportFailure(const char* procedure, const std::exception& error) const {
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    // Database errors keep their own number, FileNotWritable is logged as 75 and anything else as
    // 0.
    const std::int32_t number = dbError                                             ? dbError->number()
                                : dynamic_cast<const FileNotWritable*>(&error) ? kFileNotWritableNumber
                                                                               : 0;
    log_.WriteToErrorLog(kSettingsWindowName, procedure, error.what(), number, false, "", 0, ui_);
}

}  // namespace qm::look
