/*
 * Extracts one schema report into the database in two passes. The constructor reads the header and
 * builds the set and index lookups from the report. CollectParentandChildren (the first pass)
 * replaces the schema and stores each record's location mode. IdmsUpdateRecords (the second pass)
 * goes over the record rows the first pass wrote and stores each record's layout, owned sets and
 * index memberships. ExtractSchemaReport runs both passes inside one transaction and commits only
 * when nothing threw.
 */
#include "extract/ExtractionRun.h"

#include "core/TextUtil.h"
#include "core/IndexesSetAside.h"
#include "core/NextStepList.h"
#include "extract/RecordBlock.h"
#include "extract/ReportLayout.h"
#include "extract/SchemaTableWriter.h"

namespace qm::extract {

namespace {
// Lines after a record's name line that may hold its location mode.
constexpr std::size_t kModeLookAhead = 6;
}  // namespace

// header_, ownedSets_ and indexKeys_ read report_ rather than the moved-from parameter, so report_
// must come before them in member order.
ExtractionRun::ExtractionRun(const db::Connection& connection, SchemaReport report, ExtractionProgress& progress,
                             YieldHook yield)
    : connection_(connection),
      writer_(connection),
      report_(std::move(report)),
      progress_(progress),
      yield_(std::move(yield)),
      header_(readReportHeader(report_.lines())),
      ownedSets_(report_),
      indexKeys_(report_) {}

void ExtractionRun::yield() const {
    if (yield_) yield_();
}

void ExtractionRun::CollectParentandChildren() {
    yield();
    replaceSchema(connection_, header_);
    // The scan starts after the header lines.
    std::size_t i = kHeaderLines;
    while (i < report_.size()) {
        yield();
        const auto record = recordNameOf(report_.line(i));
        if (!record) {
            ++i;
            continue;
        }
        std::size_t last = i;
        bool found = ClassifyLocationMode(*record, report_.line(i));
        // The look-ahead stops at the next record's name line, which the
        // outer loop then reads as a record of its own.
        while (!found && last - i < kModeLookAhead && last + 1 < report_.size() &&
               !recordNameOf(report_.line(last + 1))) {
            ++last;
            found = ClassifyLocationMode(*record, report_.line(last));
        }
        i = last + 1;
    }
}

bool ExtractionRun::ClassifyLocationMode(std::string_view record, std::string_view line) {
    const auto mode = readLocationMode(line);
    if (!mode) return false;
    const std::string_view dn = mode->duplicatesNotAllowed ? "DN" : "";
    // VIA records are not added as parent records, but every record with a mode gets a details
    // row; DN marks duplicates not allowed.
    if (mode->mode != LocationMode::Via) writer_.AddParentRecord(header_.schemaName, record);
    writer_.AddRecordDetailsRow(header_.schemaName, record, modeText(mode->mode), dn);
    return true;
}

void ExtractionRun::IdmsUpdateRecords() {
    const std::vector<RecordRow> rows = writer_.recordRows(header_.schemaName);
    // The bar counts one step per record row.
    progress_.reset(static_cast<std::int64_t>(rows.size()));
    for (const RecordRow& row : rows) {
        progress_.step();
        // Cleared for each record, so each row stores only its own next steps.
        NextStepAccumulator.clear();
        ExtractRecordLayout(row.recordName, row.dn);
        CollectOwnedSets(row.recordName);
        // This must come before the store, because it replaces indexMemberships_ with this
        // record's sets.
        CollectIndexMemberships(row.recordName);
        writer_.storeMembersAndIndexSets(row.rowid, NextStepAccumulator, indexMemberships_.IndexSetSlots);
    }
}

void ExtractionRun::ExtractRecordLayout(const std::string& record, const std::string& dn) {
    const std::string name = trimBlanks(record);
    // A blank name is skipped with no yield and no caption.
    if (name.empty()) return;
    yield();
    progress_.showText("Extracting Record: " + name);
    // When no block is found for the record, nothing is written.
    if (const auto block = readRecordBlock(report_, name))
        writer_.writeRecordBlock(header_.schemaName, name, dn, *block);
}

void ExtractionRun::CollectOwnedSets(const std::string& record) {
    for (const Connection& c : extract::CollectOwnedSets(report_, ownedSets_, record))
        writer_.WriteConnectionDetails(header_.schemaName, c, NextStepAccumulator);
}

void ExtractionRun::CollectIndexMemberships(const std::string& record) {
    indexMemberships_ = extract::CollectIndexMemberships(report_, indexKeys_, record);
    for (const IndexMembership& set : indexMemberships_.sets)
        writer_.WriteIndexDetails(header_.schemaName, trimBlanks(record), set);
}

std::int64_t CleanNextStepLists(const db::Connection& connection, const YieldHook& yield) {
    std::int64_t kept = 0;
    // Counts the rows whose next_step has at least one comma; a missing value is read as "" and
    // not counted.
    for (const db::Row& row : connection.query("SELECT next_step FROM Record_Details ORDER BY rowid")) {
        if (yield) yield();
        if (InstrCount(row.textOr("next_step", ""), ",") >= 1) ++kept;
    }
    return kept;
}

ExtractionOutcome ExtractSchemaReport(const db::Connection& connection, const std::filesystem::path& path,
                                      const ExtractionOptions& options, ExtractionProgress& progress,
                                      const YieldHook& yield) {
    auto report = SchemaReport::load(path, yield);
    if (!report)
        return {ExtractionStatus::ReportUnreadable, "", "The report file cannot be read: " + path.string()};
    // The size is taken before the report is moved into the run.
    const std::size_t reportBytes = report->bytes();
    ExtractionRun run(connection, std::move(*report), progress, yield);
    // A report that names no schema returns before any transaction starts.
    if (run.CurrentSchemaName().empty()) return {ExtractionStatus::NoSchemaName, "", kNoSchemaNameMessage};

    db::Transaction transaction(connection);
    // The wipe is inside the transaction, so it is undone together with the rest.
    if (options.wipeAllSchemas) wipeAllSchemas(connection);
    progress.showText(kCollectingCaption);
    run.CollectParentandChildren();
    progress.showText(kAddingCaption);
    // The element rows are most of what a run writes, and nothing reads
    // them back during it. They take less room than the report they come from.
    db::IndexesSetAside layoutIndexes(connection, "Record_layout", reportBytes);
    run.IdmsUpdateRecords();
    // The indexes are restored before the commit, inside the same transaction.
    layoutIndexes.restore();
    if (yield) yield();
    progress.showText(kIndexCaption);
    if (yield) yield();
    // The count that comes back is not used.
    if (options.cleanNextSteps) CleanNextStepLists(connection, yield);
    transaction.commit();
    // The schema name comes from the report header read when the run was made.
    return {ExtractionStatus::Extracted, run.CurrentSchemaName(), ""};
}

}  // namespace qm::extract
