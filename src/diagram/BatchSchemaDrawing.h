#pragma once
// The scheduled job's drawing: every schema of a job database drawn into the
// job folder as <schema>.vsdx, one drawing per schema, in a hidden drawing
// with no questions, no previews and no window shown. Every query runs on
// the job's connection. A failure that ends a schema's drawing writes one
// process-log line naming the schema and the reason; success writes nothing.

#include "core/ReportFileCheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qm {
class LogBook;
class RunLock;
class SettingsStore;
namespace db { class Connection; }
}  // namespace qm

namespace qm::draw {

class RandomSource;
class TextMeasurer;

struct BatchDrawingPorts {
    const SettingsStore& settings;
    const LogBook& log;
    // Held by the scheduled job for its extraction and its drawing.
    RunLock& lock;
    const TextMeasurer& measurer;
    RandomSource& random;
    // The program's "Temp" folder.
    std::filesystem::path tempFolder;
    YieldHook yield;
    // Writes one line to the scheduler's process log; without it the line
    // goes to the process log as "Form Scheduler" / "General message".
    std::function<void(const std::string&)> processLog = {};
};

// Draws one schema of the job database as jobFolder/<schema>.vsdx, titled
// with the schema in upper case, in the given layout style; colourPerEntry
// gives each entry record's tree one colour, otherwise every record its own.
// The file written, or empty after a logged failure.
std::filesystem::path DrawSchemaDiagram(const db::Connection& job, const std::filesystem::path& jobFolder,
                                        const std::string& schema, std::int16_t style, bool colourPerEntry,
                                        const BatchDrawingPorts& ports);

struct BatchDrawingResult {
    std::filesystem::path first;  // the first file written; empty when none was
    std::size_t schemas = 0;      // schemas in the job database
    std::size_t saved = 0;        // drawings saved
    bool stopped = false;         // a stop (the user leaves the program) ended the drawing
};

// Every distinct schema of the job's Parents, in layout style 0 with one
// colour per entry record; the log tells the start, each file saved and how
// the drawing ended: "Done Drawing." only when drawings were saved.
BatchDrawingResult DrawBatchSchemas(const db::Connection& job, const std::filesystem::path& jobFolder,
                                    const BatchDrawingPorts& ports);

}  // namespace qm::draw
