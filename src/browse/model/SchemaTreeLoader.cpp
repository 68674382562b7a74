#include "browse/model/SchemaTreeLoader.h"

#include "core/NextStepList.h"
#include "browse/model/SchemaTree.h"
#include "browse/model/TreeLoadProgress.h"
#include "browse/model/TreeNodeKey.h"
#include "core/CountedProgress.h"
#include "core/Database.h"
#include "core/ErrorInfo.h"
#include "core/Guid.h"
#include "core/LogBook.h"
#include "core/TextUtil.h"

#include <limits>
#include <optional>
#include <unordered_map>

namespace qm::browse {

namespace {

std::string loadingText(const std::string& name) { return "Loading... " + name + " Please wait..."; }

// Hides the progress window's counted bar however a schema's load ends.
class WindowCounterShown {
public:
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

// The records of one schema by name (letter case ignored), the earliest
// added row winning where a name comes twice.
struct SchemaTreeLoader::SchemaRecords {
    struct Record {
        std::string name;
        std::optional<std::string> members;
    };
    std::unordered_map<std::string, Record> byName;

    const Record* find(const std::string& name) const {
        const auto it = byName.find(toUpperAscii(name));
        return it == byName.end() ? nullptr : &it->second;
    }
};

SchemaTreeLoader::SchemaTreeLoader(const db::Connection& connection, const LogBook& log, UiPort& ui,
                                   TreeLoadProgress& progress, YieldHook yield, GuidSource newGuid)
    : db_(connection), log_(log), ui_(ui), progress_(progress), yield_(std::move(yield)), newGuid_(std::move(newGuid)) {}

std::string SchemaTreeLoader::newKey(const std::string& schema) const {
    return makeTreeNodeKey(schema, newGuid_ ? newGuid_() : CreateGUID());
}

void SchemaTreeLoader::reportError(const char* procedure) const {
    const ErrorInfo error = currentErrorInfo();
    log_.WriteToErrorLog("frmTreeview", procedure, error.description, error.number, false, "", 0, ui_);
}

void SchemaTreeLoader::loadnodesfromaccess(SchemaTree& tree) {
    tree.clear();
    progress_.setStatusText("Retrieving Records Details..");
    try {
        // One row per schema, spelled as its earliest row spells it.
        const db::Result schemas = db_.query(
            "SELECT schemaname, MIN(rowid) FROM Parents WHERE schemaname IS NOT NULL "
            "GROUP BY schemaname ORDER BY schemaname");
        if (schemas.empty()) return;
        yield();
        for (const db::Row& row : schemas) {
            yield();
            const std::string schema = row.text("schemaname");
            const std::int32_t node = tree.add(SchemaTree::kNone, TreeNodeKind::Schema, schema, newKey(schema));
            loadrecords(schema, node, tree);
        }
        tree.selectNode(tree.roots().front());
    } catch (...) {
        reportError("loadnodesfromaccess");
    }
}

void SchemaTreeLoader::loadrecords(const std::string& schema, std::int32_t schemaNode, SchemaTree& tree) {
    try {
        progress_.setStatusText("Retrieving Records Details..");
        const WindowCounterShown shown(progress_);
        const db::Result entries = db_.query(entriesInStoredOrder_
                                                 ? "SELECT Recordname FROM Parents WHERE schemaname = ? ORDER BY rowid"
                                                 : "SELECT Recordname FROM Parents WHERE schemaname = ? "
                                                   "ORDER BY Recordname, rowid",
                                             {schema});
        const auto count = static_cast<std::int32_t>(
            std::min<std::size_t>(entries.size(), std::numeric_limits<std::int32_t>::max()));
        if (CountedBar* bar = progress_.windowCountedBar()) BResetprogressbar(*bar, count);
        ResetProgress(progress_.countedBar(), count);
        if (entries.empty()) return;

        SchemaRecords records;
        const db::Result rows = db_.query(
            "SELECT Recordname, next_step FROM Record_Details WHERE schemaname = ? AND recordtype = ? ORDER BY rowid",
            {schema, std::string("Record")});
        for (const db::Row& row : rows) {
            const std::string name = row.textOr("Recordname", "");
            records.byName.try_emplace(toUpperAscii(name), SchemaRecords::Record{name, row["next_step"]});
        }

        yield();
        for (const db::Row& row : entries) {
            const std::string entry = row.textOr("Recordname", "");
            if (CountedBar* bar = progress_.windowCountedBar()) BStepprogressbar(*bar, 1, entry);
            StepProgress(progress_.countedBar(), 1);
            yield();
            progress_.setWindowStatusText(loadingText(entry));
            progress_.setStatusText(loadingText(entry));
            const std::int32_t node = tree.add(schemaNode, TreeNodeKind::EntryRecord, entry, newKey(schema));
            loadchildren(schema, records, entry, node, tree);
        }
    } catch (...) {
        reportError("loadrecords");
    }
}

void SchemaTreeLoader::loadchildren(const std::string& schema, const SchemaRecords& records, const std::string& entry,
                                    std::int32_t entryNode, SchemaTree& tree) {
    // One frame per record whose member list is being walked; the frames
    // from the entry record down are the walk's current path.
    struct Frame {
        std::string name;  // upper case, for the path test
        std::int32_t node;
        std::vector<std::string> members;
        std::size_t next = 0;
    };
    std::vector<Frame> path;

    // Opens the walk of one record's list; a record without a row or with an
    // empty list is a leaf.
    const auto descend = [&](const std::string& name, std::int32_t node) {
        try {
            const SchemaRecords::Record* record = records.find(name);
            if (!record || !record->members || record->members->empty()) return;
            yield();
            progress_.setWindowStatusText(loadingText(record->name));
            progress_.countedBar().setText(loadingText(record->name));
            std::string list = *record->members;
            std::vector<std::string> members = SplitNextStep(list, yield_);
            path.push_back(Frame{toUpperAscii(name), node, std::move(members)});
        } catch (...) {
            reportError("loadchildren");
        }
    };
    const auto onPath = [&](const std::string& name) {
        const std::string upper = toUpperAscii(name);
        for (const Frame& frame : path)
            if (frame.name == upper) return true;
        return false;
    };

    descend(entry, entryNode);
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.members.size()) {
            path.pop_back();
            continue;
        }
        try {
            const std::string member = frame.members[frame.next++];
            yield();
            if (!records.find(trimBlanks(member))) continue;
            const std::int32_t node = tree.add(frame.node, TreeNodeKind::MemberRecord, member, newKey(schema));
            tree.expandAncestors(node);
            // A record already on the path is shown but not walked again:
            // its list would lead back here without end.
            if (!onPath(member)) descend(member, node);
        } catch (...) {
            // The rest of this record's members are lost; its owner goes on.
            reportError("loadchildren");
            path.pop_back();
        }
    }
}

}  // namespace qm::browse
