#pragma once
// The drawing step of a batch job: draws the schemas of the job database
// into the job folder and answers the drawing file it saved, which the
// runner stores as the row's visiofile. The drawing logs the failure of each
// schema's drawing and goes on; it answers "" when there was nothing to draw
// or a stop ended it, and throws when there were schemas and none was saved.

#include "core/ReportFileCheck.h"

#include <filesystem>
#include <string>

namespace qm {

namespace db {
class Connection;
}

class BatchDrawing {
public:
    virtual ~BatchDrawing() = default;
    // schemaName: the schema the job's extraction has just written.
    virtual std::string DrawBatchSchemas(const db::Connection& jobConnection, const std::filesystem::path& jobFolder,
                                         const std::string& schemaName, const YieldHook& yield) = 0;
};

}  // namespace qm
