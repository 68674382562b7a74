#pragma once
// The values the windows share for the length of a run. One instance, owned
// by the application and handed to the windows that use them.

#include "core/SkinState.h"

#include <filesystem>
#include <string>

namespace qm {

struct AppState {
    // INI/Local.Ini when it existed at start-up; empty otherwise.
    std::filesystem::path LocalIniPath;
    // UseSkins, SkinScheme, the scheme colours and the re-skin requests.
    SkinState skin;
    // The report being extracted or viewed.
    std::string ReportFilePath;
    // True draws one drawing per schema, False one per entry record.
    bool SinglePageMode = false;
    std::string CurrentSchemaName;
};

}  // namespace qm
