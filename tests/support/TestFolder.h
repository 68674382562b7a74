#pragma once
// Test fixtures: a temporary folder removed afterwards, and a program folder
// in it with a fresh, empty schema database.

#include "core/Database.h"
#include "core/ProgramFolder.h"

#include <filesystem>
#include <set>
#include <string>

namespace qm::test {

inline constexpr const char* kTestKey = "test-key-0001";

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file (bytes as given) under the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// A program folder with INI/, Database/records.db (empty tables, key kTestKey)
// and INI/Database.Ini naming that key.
class TestProgramFolder {
public:
    TestProgramFolder();
    const ProgramFolder& folder() const { return folder_; }
    const std::filesystem::path& root() const { return temp_.path(); }
    db::Connection open() const;

private:
    TempFolder temp_;
    ProgramFolder folder_;
};

std::string readFile(const std::filesystem::path& path);

// The names of the entries of a folder.
std::set<std::string> filesIn(const std::filesystem::path& folder);

}  // namespace qm::test
