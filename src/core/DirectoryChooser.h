#pragma once
// The folder and file chooser's rules: in drawing-folder mode every folder
// the user opens is stored; in report-file mode a double-clicked file is.

#include <filesystem>
#include <string>

namespace qm {

class SettingsStore;
class UiPort;

// The settings window's two location labels (it is loaded when needed).
class LocationLabels {
public:
    virtual ~LocationLabels() = default;
    virtual void setReportLocation(const std::string& text) = 0;
    virtual void setVisioLocation(const std::string& text) = 0;
};

class DirectoryChooser {
public:
    DirectoryChooser(const SettingsStore& settings, UiPort& ui, LocationLabels& labels)
        : settings_(settings), ui_(ui), labels_(labels) {}

    // The folder list moved to folder. In drawing-folder mode (reportFileMode
    // false) the folder is stored, shown and confirmed.
    void folderChanged(const std::string& folder, bool reportFileMode);
    // A file of folder was double-clicked: stores it as the report file.
    // Returns true when the chooser should close.
    bool fileDoubleClicked(const std::string& folder, const std::string& fileName);

    // Where the lists open: the folder of the setting being picked (the
    // report file's folder, or the drawing folder) when it exists, else the
    // folder of the sample report, so a first run lands beside the sample.
    std::filesystem::path startFolder(bool reportFileMode, const std::filesystem::path& sampleFolder) const;
    // A typed folder that cannot be opened is told, not silently dropped.
    void folderNotFound(const std::string& typed);

    // A folder text ending in exactly one "/".
    static std::string folderText(const std::string& folder);

private:
    bool store(void (SettingsStore::*saver)(const std::string&) const, const std::string& value);

    const SettingsStore& settings_;
    UiPort& ui_;
    LocationLabels& labels_;
};

}  // namespace qm
