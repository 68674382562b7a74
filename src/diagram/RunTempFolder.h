#pragma once
// A drawing run's own folder for temporary files (previews), under the
// program's Temp folder: made when the run starts and removed with its
// contents when the run ends. Temp itself goes only when nothing else is in
// it, so another run's files are never touched.

#include <filesystem>

namespace qm::draw {

class RunTempFolder {
public:
    explicit RunTempFolder(const std::filesystem::path& temp);
    ~RunTempFolder();
    RunTempFolder(const RunTempFolder&) = delete;
    RunTempFolder& operator=(const RunTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path temp_;
    std::filesystem::path path_;
};

}  // namespace qm::draw
