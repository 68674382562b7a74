#pragma once
// What the batch job asks of the drawing: draw every schema of the job
// database into the job folder, one drawing per schema. The drawing handles
// its own failures (it logs them and returns) and gives back the first
// drawing it wrote, or an empty path when it wrote none.

#include "core/ReportFileCheck.h"

#include <filesystem>

namespace qm {

namespace db {
class Connection;
}

class BatchDrawing {
public:
    virtual ~BatchDrawing() = default;
    virtual std::filesystem::path DrawBatchSchemas(const db::Connection& jobConnection,
                                                   const std::filesystem::path& jobFolder, const YieldHook& yield) = 0;
};

}  // namespace qm
