#pragma once
// The drawing step of batch jobs until the batch drawing is part of the
// build: it draws nothing, says so in the process log and saves no file.

#include "schedule/BatchDrawing.h"
#include "schedule/SchedulerLog.h"

namespace qm {

class NoBatchDrawing : public BatchDrawing {
public:
    explicit NoBatchDrawing(SchedulerLog log) : log_(std::move(log)) {}
    std::string DrawBatchSchemas(const db::Connection& jobConnection, const std::filesystem::path& jobFolder,
                                 const std::string& schemaName, const YieldHook& yield) override;

private:
    SchedulerLog log_;
};

}  // namespace qm
