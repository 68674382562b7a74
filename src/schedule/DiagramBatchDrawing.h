#pragma once
// The batch job's drawing step done by the schema drawings: every schema of
// the job database drawn into the job folder.

#include "diagram/BatchSchemaDrawing.h"
#include "schedule/BatchDrawing.h"

namespace qm {

class DiagramBatchDrawing : public BatchDrawing {
public:
    explicit DiagramBatchDrawing(draw::BatchDrawingPorts ports) : ports_(std::move(ports)) {}
    std::string DrawBatchSchemas(const db::Connection& job, const std::filesystem::path& jobFolder,
                                 const std::string& schemaName, const YieldHook& yield) override;

private:
    draw::BatchDrawingPorts ports_;
};

}  // namespace qm
