#pragma once
// The four browse grids that the record list window and the IDMS-to-SQL
// window share: the schemas (FlxGrid0), the records of the listed schema
// (FlxGrid3), and the shown record's details (FlxGrid4) and layout
// (flxgrid5). The windows make and place the grids; this fills them.

#include "browse/model/TextGrid.h"
#include "core/ShellWindows.h"

#include <functional>
#include <memory>
#include <string>

namespace qm::db {
class Connection;
}

namespace qm::browse {

class GridTable;

class RecordBrowseGrids {
public:
    struct Grids {
        GridTable& schemas;
        GridTable& records;
        GridTable& details;
        GridTable& layout;
    };
    struct Hooks {
        // The window's record routine: the first record of every listing.
        std::function<void(const std::string& record)> showRecord;
        // Told the schema a listing is for, before its records are read.
        std::function<void(const std::string& schema)> schemaListed;
        // Held while a click's work runs.
        std::function<std::unique_ptr<BusyScope>()> busy;
        // Runs a click's work so that a failure is reported.
        std::function<void(const char* handler, const std::function<void()>& body)> guarded;
    };

    RecordBrowseGrids(const db::Connection& db, Grids grids, Hooks hooks);

    // Lists the schemas and, at once, the records of the first one.
    void LoadSchemaList();
    // Lists the records of the schema and shows the first one.
    void LoadRecordsList(const std::string& schema);
    // A click on the schema grid lists that schema's records; a click on the
    // record grid shows that record. The empty row does nothing.
    void FlxGrid0_Click();
    void FlxGrid3_Click();
    // Fills the detail and layout grids with one record of the listed
    // schema (getinfo2). A failing query throws; the grids keep what was
    // written.
    void showRecordGrids(const std::string& name);

    // Selects the record's row in the record grid; no row when the record is
    // not listed.
    void markListedRecord(const std::string& name);

    const std::string& listedSchema() const { return listedSchema_; }

private:
    const db::Connection& db_;
    Grids grids_;
    Hooks hooks_;
    TextGrid schemas_;
    TextGrid records_;
    std::string listedSchema_;
};

}  // namespace qm::browse
