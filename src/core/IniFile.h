#pragma once
// Private-profile (INI) files: one key read or written per call.
// Sections and keys match without regard to case; every other line of the
// file is kept as it was. ReadINI and WriteINI never fail towards their
// caller.

#include <filesystem>
#include <string>

namespace qm {

// The key's value without the blanks around it, at most 254 characters;
// "" when the file, the section or the key is missing, or the path is empty.
std::string ReadINI(const std::string& section, const std::string& key, const std::filesystem::path& file);

// Replaces the key's value, adds the key to its section, or adds the section
// with the key at the end; creates the file when its folder exists. An empty
// path, a file marked read-only or one that cannot be written stores nothing.
void WriteINI(const std::string& section, const std::string& key, const std::string& value,
              const std::filesystem::path& file);

// WriteINI for the callers that must tell the user when nothing was stored:
// false then.
bool writeINIKey(const std::string& section, const std::string& key, const std::string& value,
                 const std::filesystem::path& file);

}  // namespace qm
