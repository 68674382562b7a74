/*
 * Handles every drawing request by writing one process-log message that names the job folder and
 * returning an empty text, so no file is made.
 */
#include "schedule/NoBatchDrawing.h"

namespace qm {

std::string NoBatchDrawing::DrawBatchSchemas(const db::Connection&, const std::filesystem::path& jobFolder,
                                             const std::string&, const YieldHook&) {
    log_.LogProcessMessage("Drawing is not available in this build yet; no drawing made in " + jobFolder.string());
    return {};
}

}  // namespace qm
