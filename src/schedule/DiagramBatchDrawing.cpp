#include "schedule/DiagramBatchDrawing.h"

namespace qm {

std::string DiagramBatchDrawing::DrawBatchSchemas(const db::Connection& job, const std::filesystem::path& jobFolder,
                                                  const std::string&, const YieldHook& yield) {
    draw::BatchDrawingPorts ports = ports_;
    ports.yield = yield;
    return draw::DrawBatchSchemas(job, jobFolder, ports).string();
}

}  // namespace qm
