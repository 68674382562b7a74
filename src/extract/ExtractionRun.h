#pragma once
// One extraction of an IDMS schema report into the schema tables: pass 1
// (schema, entry records, record rows), pass 2 (each record's layout,
// connections and index keys) and, for an interactive run, the member-list
// post-pass. Everything a run needs is passed in or held here, so the
// interactive command and the scheduler's batch job run the same code on
// their own connections.

#include "core/Database.h"
#include "core/ReportFileCheck.h"
#include "extract/ExtractionProgress.h"
#include "extract/IndexKeys.h"
#include "extract/OwnedSets.h"
#include "extract/ReportHeader.h"
#include "extract/SchemaReport.h"
#include "extract/SchemaTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qm::extract {

// Status texts shown between the passes.
inline constexpr const char* kCollectingCaption = "Collecting CALC and VIA Records ";
inline constexpr const char* kAddingCaption = "Adding more information to Records ";
inline constexpr const char* kIndexCaption = "Adding Index and Connections Records ";
inline constexpr const char* kNoSchemaNameMessage = "No schema name in the report header; nothing extracted.";

class ExtractionRun {
public:
    ExtractionRun(const db::Connection& connection, SchemaReport report, ExtractionProgress& progress,
                  YieldHook yield);
    ExtractionRun(const ExtractionRun&) = delete;
    ExtractionRun& operator=(const ExtractionRun&) = delete;

    const ReportHeader& header() const { return header_; }
    const std::string& CurrentSchemaName() const { return header_.schemaName; }

    // Pass 1: replaces the schema's rows, adds its entry records to Parents
    // and a first Record_Details row per record.
    void CollectParentandChildren();
    // Pass 2: completes every Record_Details row of the schema.
    void IdmsUpdateRecords();

private:
    bool ClassifyLocationMode(std::string_view record, std::string_view line);
    void ExtractRecordLayout(const std::string& record, const std::string& dn);
    void CollectOwnedSets(const std::string& record);
    void CollectIndexMemberships(const std::string& record);
    void yield() const;

    const db::Connection& connection_;
    SchemaTableWriter writer_;
    const SchemaReport report_;
    ExtractionProgress& progress_;
    YieldHook yield_;
    ReportHeader header_;
    OwnedSetMembers ownedSets_;
    IndexSetKeys indexKeys_;
    std::string NextStepAccumulator;
    IndexMemberships indexMemberships_;
};

// The member-list post-pass of an interactive run, over every schema's rows.
// A list of two or more names keeps every name: the tree and the drawings
// walk the whole list. Returns the number of such lists.
std::int64_t CleanNextStepLists(const db::Connection& connection, const YieldHook& yield = {});

struct ExtractionOptions {
    bool wipeAllSchemas = false;  // empty the five record tables of every schema first
    bool cleanNextSteps = true;   // the interactive post-pass; the batch job has none

    static ExtractionOptions interactive(bool wipe) { return {wipe, true}; }
    static ExtractionOptions batch() { return {true, false}; }
};

enum class ExtractionStatus { Extracted, ReportUnreadable, NoSchemaName };

struct ExtractionOutcome {
    ExtractionStatus status;
    std::string schemaName;  // CurrentSchemaName after the run
    std::string message;     // why nothing was extracted
};

// Runs a whole extraction of the report at path in one transaction: a
// failure (DbError) leaves every table as it was and passes to the caller.
// A report that cannot be read or names no schema writes nothing at all.
ExtractionOutcome ExtractSchemaReport(const db::Connection& connection, const std::filesystem::path& path,
                                      const ExtractionOptions& options, ExtractionProgress& progress,
                                      const YieldHook& yield = {});

}  // namespace qm::extract
