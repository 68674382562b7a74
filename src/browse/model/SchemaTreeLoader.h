#pragma once
// Builds the schema tree from the schema tables: one schema node per distinct
// schema of Parents, under it the schema's entry records, and under each
// entry record the records its member list names. Each schema's records are
// read once; deeper members are made from those lists when they are first
// wanted (SchemaTree::makeChildren).

#include "core/ReportFileCheck.h"

#include <functional>
#include <optional>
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
    // One error report for the whole load, under this module name, instead
    // of one per failing step.
    void setOneReportPerLoad(std::string module) { oneReportModule_ = std::move(module); }

    // Clears the tree and builds it again; the first schema ends selected.
    // A failure is logged and shown, and the nodes added before it stay.
    void loadnodesfromaccess(SchemaTree& tree);

private:
    struct Failure {
        std::string procedure;
        std::string description;
        int number = 0;
    };
    void loadrecords(const std::string& schema, std::int32_t source, std::int32_t schemaNode, SchemaTree& tree);
    void loadchildren(std::int32_t entryNode, SchemaTree& tree);
    void reportError(const char* procedure);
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
    std::optional<std::string> oneReportModule_;
    std::optional<Failure> firstFailure_;
};

}  // namespace qm::browse
