// qm-tool init-db and dump, and the usage text.

#include "ToolCommands.h"

#include "SchemaScript.h"
#include "TableDump.h"

#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace qm::tools {

int usage() {
    std::cerr << "usage: qm-tool init-db OUT [--key-ini FILE]\n"
                 "       qm-tool dump ROOT\n"
                 "       qm-tool extract ROOT REPORT [--wipe]\n"
                 "       qm-tool sql ROOT SCHEMA DATABASE\n"
                 "       qm-tool dsns [FILTER]\n"
                 "       qm-tool draw ROOT SCHEMA OUT.vsdx [--style N]\n"
                 "       qm-tool draw ROOT SCHEMA --separate DIR [--style N]\n"
                 "       qm-tool next-runs --rule XML --last T --count N [--now T]\n"
                 "       qm-tool run-due ROOT [--now T]\n";
    return 2;
}

// OUT normally lies at ROOT/Database/records.db; the key is ROOT's setting.
int initDbCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const fs::path out = args[0];
    fs::path keyIni = out.parent_path().parent_path() / "INI" / "Database.Ini";
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key-ini" && i + 1 < args.size()) keyIni = args[++i];
        else return usage();
    }
    const std::string key = readDatabaseKey(keyIni);
    fs::create_directories(out.parent_path().empty() ? fs::path(".") : out.parent_path());
    // Build into a temporary file so an interrupted build leaves no half database.
    const fs::path temp = out.string() + ".new";
    fs::remove(temp);
    createSchemaDatabase(temp, key).close();
    // The file replaced takes its side files with it: a log of the old file
    // would otherwise be read into the new one.
    db::removeSideFiles(out);
    fs::rename(temp, out);
    return 0;
}

int dumpCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    const ProgramFolder folder(args[0]);
    const db::Connection connection = openSchemaDatabase(folder);
    std::cout << dumpSchemaTables(connection);
    return 0;
}
}  // namespace qm::tools
