#include "diagram/RunTempFolder.h"

#include "core/Guid.h"

#include <system_error>

namespace qm::draw {

RunTempFolder::RunTempFolder(const std::filesystem::path& temp) : temp_(temp), path_(temp / ("run-" + CreateGUID())) {
    std::error_code ignored;
    std::filesystem::create_directories(path_, ignored);
}

RunTempFolder::~RunTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Fails, as it should, while anything else is in it.
    std::filesystem::remove(temp_, ignored);
}

}  // namespace qm::draw
