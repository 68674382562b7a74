/*
 * Builds on-disk fixtures. TempFolder makes a unique folder under the system temp directory and
 * deletes it on destruction. TestProgramFolder writes INI/Database.Ini naming kTestKey and creates
 * the schema database with that key, so open can read the key back. readFile and filesIn read
 * contents and listings for assertions.
 */
#include "TestFolder.h"

#include "SchemaScript.h"
#include "core/SchemaDatabase.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qm::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qmtest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern becomes the created folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner rights are added first so remove_all can enter folders a test made read-only. Errors
    // go into ec so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path TempFolder::write(const std::string& name, const std::string& content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

// temp_ is declared before folder_, so its path exists when folder_ is built from it.
TestProgramFolder::TestProgramFolder() : folder_(temp_.path()) {
    temp_.write("INI/Database.Ini", std::string("[Database]\r\nPassword=") + kTestKey + "\r\n");
    fs::create_directories(folder_.database().parent_path());
    tools::createSchemaDatabase(folder_.database(), kTestKey).close();
}

db::Connection TestProgramFolder::open() const { return openSchemaDatabase(folder_); }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qm::test

namespace qm::test {

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace qm::test
