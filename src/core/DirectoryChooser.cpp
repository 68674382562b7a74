/*
 * Turns the chooser's events into stored settings. Every save goes through store(), which shows a
 * failed save in a box and returns false, so the label and the confirmation appear only after the
 * setting was really written. Folder texts pass through folderText() before they are stored.
 * startFolder() reads the same settings back to decide where the lists open, falling back to the
 * sample folder.
 */
#include "core/DirectoryChooser.h"

#include "core/ErrorInfo.h"
#include "core/SettingsStore.h"
#include "core/UiPort.h"

namespace qm {

std::string DirectoryChooser::folderText(const std::string& folder) {
    // Only the last character is checked: "a" becomes "a/", "a/" stays as it is, and an empty text
    // becomes "/".
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + "/";
}

// A store that fails is reported instead of confirmed.
bool DirectoryChooser::store(void (SettingsStore::*saver)(const std::string&) const, const std::string& value) {
    try {
        (settings_.*saver)(value);
        return true;
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        ui_.show(MessageBox{"The setting could not be stored: " + error.description, kAppTitle, Buttons::Ok,
                            Icon::Critical});
        return false;
    }
}

std::filesystem::path DirectoryChooser::startFolder(bool reportFileMode,
                                                   const std::filesystem::path& sampleFolder) const {
    namespace fs = std::filesystem;
    fs::path candidate;
    // In report mode the stored value is a file, so its parent is used: "/x/r.txt" gives "/x".
    try {
        candidate = reportFileMode ? fs::path(settings_.getreportlocation()).parent_path()
                                   : fs::path(settings_.getvisiolocation());
    } catch (...) {
        // An unreadable setting only costs the starting place.
    }
    std::error_code ec;
    // The error_code keeps is_directory from throwing; a relative or missing folder falls back to
    // the sample folder.
    if (!candidate.empty() && candidate.is_absolute() && fs::is_directory(candidate, ec)) return candidate;
    return sampleFolder;
}

void DirectoryChooser::folderNotFound(const std::string& typed) {
    ui_.show(MessageBox{"The folder " + typed + " does not exist or cannot be opened.", kAppTitle, Buttons::Ok,
                        Icon::Exclamation});
}

void DirectoryChooser::folderChanged(const std::string& folder, bool reportFileMode) {
    // In report mode folders are only browsed; the file is stored on a double-click instead.
    if (reportFileMode) return;
    const std::string stored = folderText(folder);
    if (!store(&SettingsStore::savevisiolocation, stored)) return;
    labels_.setVisioLocation(stored);
    ui_.inform("Visio Floder has been set to:" + stored);
}

bool DirectoryChooser::fileDoubleClicked(const std::string& folder, const std::string& fileName) {
    const std::string stored = folderText(folder) + fileName;
    // Returning false keeps the chooser open after the failed save has been reported.
    if (!store(&SettingsStore::savereportlocation, stored)) return false;
    labels_.setReportLocation(stored);
    ui_.inform("IDMS report file has been set to:" + stored);
    return true;
}

}  // namespace qm
