// qm-tool extract: a report into a program folder's schema database.

#include "ToolCommands.h"

#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "extract/ExtractionRun.h"

#include <iostream>

namespace qm::tools {

// Runs the extraction as the interactive command does, post-pass included.
int extractCommand(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return usage();
    bool wipe = false;
    if (args.size() == 3) {
        if (args[2] != "--wipe") return usage();
        wipe = true;
    }
    const qm::ProgramFolder folder(args[0]);
    qm::db::Connection connection = qm::openSchemaDatabase(folder);
    qm::extract::NoProgress progress;
    const auto options = qm::extract::ExtractionOptions::interactive(wipe);
    const auto outcome = qm::extract::ExtractSchemaReport(connection, args[1], options, progress);
    if (outcome.status != qm::extract::ExtractionStatus::Extracted) {
        std::cerr << "qm-tool: " << outcome.message << "\n";
        return 1;
    }
    std::cout << "extracted schema " << outcome.schemaName << "\n";
    // The extraction is committed either way; a log left beside the file is
    // said where the user looks.
    const qm::LogBook log(folder.iniFolder());
    const std::string notFolded = qm::closeDatabase(connection, log, "qm-tool", "extract");
    if (!notFolded.empty()) std::cerr << "qm-tool: " << notFolded << "\n";
    return 0;
}

}  // namespace qm::tools
