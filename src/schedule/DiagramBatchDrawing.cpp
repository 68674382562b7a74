#include "schedule/DiagramBatchDrawing.h"

#include <stdexcept>

namespace qm {

std::string DiagramBatchDrawing::DrawBatchSchemas(const db::Connection& job, const std::filesystem::path& jobFolder,
                                                  const std::string&, const YieldHook& yield) {
    draw::BatchDrawingPorts ports = ports_;
    ports.yield = yield;
    const draw::BatchDrawingResult result = draw::DrawBatchSchemas(job, jobFolder, ports);
    // Schemas to draw and none drawn: the job failed (a full disk, a folder
    // that cannot be written), and is tried again.
    if (result.schemas > 0 && result.saved == 0 && !result.stopped)
        throw std::runtime_error("no drawing could be saved in " + jobFolder.string());
    return result.first.string();
}

}  // namespace qm
