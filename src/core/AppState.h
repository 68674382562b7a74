#pragma once
// The values the windows share for the length of a run. One instance, owned
// by the application and handed to the windows that use them.

#include <filesystem>
#include <string>

namespace qm {

struct AppState {
    // INI/Local.Ini when it existed at start-up; empty otherwise.
    std::filesystem::path LocalIniPath;
    bool UseSkins = false;
    std::string SkinScheme;
    // The report being extracted or viewed.
    std::string ReportFilePath;
    // True draws one drawing per schema, False one per entry record.
    bool SinglePageMode = false;
    std::string CurrentSchemaName;
    // Raised by the settings window; the re-skin timer acts on them.
    bool ColorsChanged = false;
    bool SkinChanged = false;
};

}  // namespace qm
