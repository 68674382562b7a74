#pragma once
// Fixed facts about the program shown in its windows.

namespace qm::app_info {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 5;
inline constexpr int kVersionRevision = 0;

// Where help and support are found; the only place these addresses live.
inline constexpr const char* kHelpAddress = "https://quillmap.example/help";
inline constexpr const char* kSupportAddress = "support@quillmap.example";

}  // namespace qm::app_info
