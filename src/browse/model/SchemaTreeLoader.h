#pragma once
// Builds the schema tree from the schema tables: one schema node per distinct
// schema of Parents, under it the schema's entry records, and under every
// record, depth first, the records its member list names. Each schema's rows
// are read once and the walk runs in memory.

#include "core/ReportFileCheck.h"

#include <functional>
#include <string>

namespace qm {
namespace db { class Connection; }
class LogBook;
class UiPort;
}  // namespace qm

namespace qm::browse {

class SchemaTree;
class TreeLoadProgress;

class SchemaTreeLoader {
public:
    using GuidSource = std::function<std::string()>;

    SchemaTreeLoader(const db::Connection& connection, const LogBook& log, UiPort& ui, TreeLoadProgress& progress,
                     YieldHook yield = {}, GuidSource newGuid = {});

    // Entry records in the order they were stored instead of by name.
    void setEntriesInStoredOrder(bool stored) { entriesInStoredOrder_ = stored; }

    // Clears the tree and builds it again; the first schema ends selected.
    // A failure is logged and shown, and the nodes added before it stay.
    void loadnodesfromaccess(SchemaTree& tree);

private:
    struct SchemaRecords;
    void loadrecords(const std::string& schema, std::int32_t schemaNode, SchemaTree& tree);
    void loadchildren(const std::string& schema, const SchemaRecords& records, const std::string& entry,
                      std::int32_t entryNode, SchemaTree& tree);
    std::string newKey(const std::string& schema) const;
    void reportError(const char* procedure) const;
    void yield() const {
        if (yield_) yield_();
    }

    const db::Connection& db_;
    const LogBook& log_;
    UiPort& ui_;
    TreeLoadProgress& progress_;
    YieldHook yield_;
    GuidSource newGuid_;
    bool entriesInStoredOrder_ = false;
};

}  // namespace qm::browse
