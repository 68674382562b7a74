#pragma once
// Every statement the extraction runs on the six schema tables. Names are
// bound trimmed and compare without regard to letter case; no value is ever
// part of a statement's text.

#include "core/Database.h"
#include "extract/IndexKeys.h"
#include "extract/OwnedSets.h"
#include "extract/RecordBlock.h"
#include "extract/ReportHeader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::extract {

// Empties schema_details, Parents, Connection_Details, Record_layout,
// Index_Details and Record_Details for every schema.
void wipeAllSchemas(const db::Connection& connection);

// Replaces the schema's schema_details row with the header's values, then
// removes the schema's rows from the five record tables.
void replaceSchema(const db::Connection& connection, const ReportHeader& header);

// A Record_Details row of the schema as pass 2 walks it.
struct RecordRow {
    std::int64_t rowid;
    std::string schemaName;
    std::string recordName;
    std::string dn;  // "" for Null
};

// The row writes of one extraction run. Each statement is prepared once and
// kept for the whole run, however many rows it writes; the writer must not
// outlive its connection.
class SchemaTableWriter {
public:
    explicit SchemaTableWriter(const db::Connection& connection);

    // Adds the entry record unless the schema has it already; nothing for an
    // empty name.
    void AddParentRecord(std::string_view schema, std::string_view record);

    // Adds the record's first Record_Details row unless the schema has it.
    void AddRecordDetailsRow(std::string_view schema, std::string_view record, std::string_view mode,
                             std::string_view dn);

    std::vector<RecordRow> recordRows(std::string_view schema);

    // Adds the block's element rows and writes its details into the record's
    // row (adding a row when there is none); a halted block's details are not written.
    void writeRecordBlock(std::string_view schema, std::string_view record, std::string_view dn,
                          const RecordBlock& block);

    // Adds the connection's row unless the schema has it, and appends the
    // member to the owner's member list.
    void WriteConnectionDetails(std::string_view schema, const Connection& connectionRow,
                                std::string& NextStepAccumulator);

    // Adds or completes the row of the index set and member record; nothing
    // for an index set without keys.
    void WriteIndexDetails(std::string_view schema, std::string_view record, const IndexMembership& membership);

    // Stores the member list and the index-set slots into the walked row.
    void storeMembersAndIndexSets(std::int64_t rowid, const std::string& members,
                                  const std::array<std::string, kIndexSlots>& indexSets);

private:
    db::Statement findParent_;
    db::Statement addParent_;
    db::Statement findFirstRecordRow_;
    db::Statement addFirstRecordRow_;
    db::Statement recordRows_;
    db::Statement addLayoutRow_;
    db::Statement findRecordRow_;
    db::Statement addRecordRow_;
    db::Statement updateRecordRow_;
    db::Statement findConnection_;
    db::Statement addConnection_;
    db::Statement findIndexRow_;
    db::Statement addIndexRow_;
    db::Statement updateIndexRow_;
    db::Statement storeMembers_;
};

}  // namespace qm::extract
