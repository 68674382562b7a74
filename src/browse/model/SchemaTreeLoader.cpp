/*
 * Fills the schema tree from the database in three nested steps: loadnodesfromaccess adds a source
 * and a root node for each distinct schema, loadrecords reads that schema's entry records and its
 * Record_Details rows into one shared SchemaMembers, and loadchildren makes each entry record's
 * first level of children. Each step catches whatever it throws and hands it to reportError, which
 * either logs at once or, when one report per load is set, keeps the first failure for
 * loadnodesfromaccess to log at the end. yield is called between steps, and the status texts and
 * counted bars follow each entry as it is loaded.
 */
#include "browse/model/SchemaTreeLoader.h"

#include "browse/model/SchemaMembers.h"
#include "browse/model/SchemaTree.h"
#include "browse/model/TreeLoadProgress.h"
#include "core/CountedProgress.h"
#include "core/Database.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/TextUtil.h"

#include <limits>
#include <memory>

namespace qm::browse {

namespace {

std::string loadingText(const std::string& name) { return "Loading... " + name + " Please wait..."; }

// Hides the progress window's counted bar however a schema's load ends.
class WindowCounterShown {
public:
    // Shown for one schema's load; the destructor hides it again even when an exception leaves
    // loadrecords.
    explicit WindowCounterShown(TreeLoadProgress& progress) : progress_(progress) {
        progress_.setWindowCountedBarVisible(true);
    }
    ~WindowCounterShown() { progress_.setWindowCountedBarVisible(false); }
    WindowCounterShown(const WindowCounterShown&) = delete;
    WindowCounterShown& operator=(const WindowCounterShown&) = delete;

private:
    TreeLoadProgress& progress_;
};

}  // namespace

SchemaTreeLoader::SchemaTreeLoader(const db::Connection& connection, const LogBook& log, UiPort& ui,
                                   TreeLoadProgress& progress, YieldHook yield, GuidSource newGuid)
    : db_(connection), log_(log), ui_(ui), progress_(progress), yield_(std::move(yield)), newGuid_(std::move(newGuid)) {}

void SchemaTreeLoader::reportError(const char* procedure) {
    // Called only from the catch blocks below, so the error read is the one just caught.
    const ErrorInfo error = currentErrorInfo();
    if (!oneReportModule_) {
        log_.WriteToErrorLog("frmTreeview", procedure, error.description, error.number, false, "", 0, ui_);
        return;
    }
    // Later failures are dropped; only the first is reported.
    if (!firstFailure_) firstFailure_ = Failure{procedure, error.description, error.number};
}

void SchemaTreeLoader::loadnodesfromaccess(SchemaTree& tree) {
    tree.clear();
    tree.setGuidSource(newGuid_);
    // Cleared so that a failure from an earlier load is not reported again.
    firstFailure_.reset();
    progress_.setStatusText("Retrieving Records Details..");
    try {
        // One row per schema, spelled as its earliest row spells it.
        const db::Result schemas = db_.query(
            "SELECT schemaname, MIN(rowid) FROM Parents WHERE schemaname IS NOT NULL "
            "GROUP BY schemaname ORDER BY schemaname");
        // With no schemas nothing is selected; selected_ stays kNone from clear.
        if (!schemas.empty()) {
            yield();
            for (const db::Row& row : schemas) {
                yield();
                const std::string schema = row.text("schemaname");
                const std::int32_t source = tree.addSource(schema);
                const std::int32_t node = tree.add(SchemaTree::kNone, TreeNodeKind::Schema, schema, tree.newKey(source));
                // loadrecords catches its own failures, so one failing schema does not stop the
                // others; a throw from add ends the whole loop.
                loadrecords(schema, source, node, tree);
            }
            // Skipped when the loop threw, since the catch below takes over.
            tree.selectNode(tree.roots().front());
        }
    } catch (...) {
        reportError("loadnodesfromaccess");
    }
    // The single report for the load, written after every schema has been tried.
    if (oneReportModule_ && firstFailure_)
        log_.WriteToErrorLog(*oneReportModule_, firstFailure_->procedure, firstFailure_->description,
                             firstFailure_->number, false, "", 0, ui_);
}

void SchemaTreeLoader::loadrecords(const std::string& schema, std::int32_t source, std::int32_t schemaNode,
                                   SchemaTree& tree) {
    try {
        progress_.setStatusText("Retrieving Records Details..");
        const WindowCounterShown shown(progress_);
        // Stored order sorts by rowid alone; otherwise entries sort by name, with rowid breaking
        // ties between equal names.
        const db::Result entries = db_.query(entriesInStoredOrder_
                                                 ? "SELECT Recordname FROM Parents WHERE schemaname = ? ORDER BY rowid"
                                                 : "SELECT Recordname FROM Parents WHERE schemaname = ? "
                                                   "ORDER BY Recordname, rowid",
                                             {schema});
        // Clamped to the largest int32 value, which the progress bars take.
        const auto count = static_cast<std::int32_t>(
            std::min<std::size_t>(entries.size(), std::numeric_limits<std::int32_t>::max()));
        // The window bar may be absent, as with the silent progress.
        if (CountedBar* bar = progress_.windowCountedBar()) BResetprogressbar(*bar, count);
        ResetProgress(progress_.countedBar(), count);
        // A schema without entries gets no member lists; its node stays childless.
        if (entries.empty()) return;

        // The schema's records, read once: every deeper level of the tree is
        // made from these lists.
        auto members = std::make_shared<SchemaMembers>();
        const db::Result rows = db_.query(
            "SELECT Recordname, next_step FROM Record_Details WHERE schemaname = ? AND recordtype = ? ORDER BY rowid",
            {schema, std::string("Record")});
        // A missing Recordname becomes the empty string.
        for (const db::Row& row : rows) members->addRecord(row.textOr("Recordname", ""), row["next_step"]);
        members->linkMembers(yield_);
        // Set on the source only after linking, so no node reads half-built lists.
        tree.setSourceMembers(source, members);

        yield();
        for (const db::Row& row : entries) {
            const std::string entry = row.textOr("Recordname", "");
            if (CountedBar* bar = progress_.windowCountedBar()) BStepprogressbar(*bar, 1, entry);
            StepProgress(progress_.countedBar(), 1);
            yield();
            progress_.setWindowStatusText(loadingText(entry));
            progress_.setStatusText(loadingText(entry));
            const std::int32_t node =
                tree.addRecordNode(schemaNode, TreeNodeKind::EntryRecord, entry, source, members->find(entry));
            // Each entry is opened one level as soon as it is added.
            loadchildren(node, tree);
        }
    } catch (...) {
        reportError("loadrecords");
    }
}

void SchemaTreeLoader::loadchildren(std::int32_t entryNode, SchemaTree& tree) {
    // The entry record is shown opened one level: its members are made, and
    // theirs wait until they are wanted.
    try {
        // Checked first: an entry with children has a record and lists, which the name lookup
        // below relies on.
        if (!tree.hasChildren(entryNode)) return;
        const TreeNode& entry = tree[entryNode];
        const std::string& name = tree.members(entry.source)->name(entry.record);
        yield();
        progress_.setWindowStatusText(loadingText(name));
        progress_.countedBar().setText(loadingText(name));
        tree.makeChildren(entryNode);
    } catch (...) {
        reportError("loadchildren");
    }
    // Read again after the try, because makeChildren can grow nodes_ and move the entry.
    const TreeNode& entry = tree[entryNode];
    // Expanding the ancestors of the first child opens the entry and its schema; this still runs
    // after a failure when some children were made.
    if (!entry.children.empty()) tree.expandAncestors(entry.children.front());
}

}  // namespace qm::browse
