// qm-tool: developer commands over a program folder. Never installed.
//
//   qm-tool init-db OUT [--key-ini FILE]   write the delivered database to OUT
//   qm-tool dump ROOT                      print the schema tables of ROOT
//   qm-tool extract ROOT REPORT [--wipe]   extract REPORT into ROOT's schema
//                                          database (--wipe: every schema's
//                                          record tables emptied first)

#include "SchemaScript.h"
#include "TableDump.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "extract/ExtractionRun.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: qm-tool init-db OUT [--key-ini FILE]\n"
                 "       qm-tool dump ROOT\n"
                 "       qm-tool extract ROOT REPORT [--wipe]\n";
    return 2;
}

// OUT normally lies at ROOT/Database/records.db; the key is ROOT's setting.
int initDb(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const fs::path out = args[0];
    fs::path keyIni = out.parent_path().parent_path() / "INI" / "Database.Ini";
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key-ini" && i + 1 < args.size()) keyIni = args[++i];
        else return usage();
    }
    const std::string key = qm::ReadINI("Database", "Password", keyIni);
    if (key.empty()) {
        std::cerr << "qm-tool: no [Database] Password setting in " << keyIni << "\n";
        return 1;
    }
    fs::create_directories(out.parent_path().empty() ? fs::path(".") : out.parent_path());
    // Build into a temporary file so an interrupted build leaves no half database.
    const fs::path temp = out.string() + ".new";
    fs::remove(temp);
    qm::tools::createSchemaDatabase(temp, key).close();
    fs::rename(temp, out);
    return 0;
}

int dump(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    const qm::ProgramFolder folder(args[0]);
    const qm::db::Connection connection = qm::openSchemaDatabase(folder);
    std::cout << qm::tools::dumpSchemaTables(connection);
    return 0;
}

// Runs the extraction as the interactive command does, post-pass included.
int extract(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return usage();
    bool wipe = false;
    if (args.size() == 3) {
        if (args[2] != "--wipe") return usage();
        wipe = true;
    }
    const qm::ProgramFolder folder(args[0]);
    const qm::db::Connection connection = qm::openSchemaDatabase(folder);
    qm::extract::NoProgress progress;
    const auto options = qm::extract::ExtractionOptions::interactive(wipe);
    const auto outcome = qm::extract::ExtractSchemaReport(connection, args[1], options, progress);
    if (outcome.status != qm::extract::ExtractionStatus::Extracted) {
        std::cerr << "qm-tool: " << outcome.message << "\n";
        return 1;
    }
    std::cout << "extracted schema " << outcome.schemaName << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "init-db") return initDb(args);
        if (command == "dump") return dump(args);
        if (command == "extract") return extract(args);
    } catch (const std::exception& e) {
        std::cerr << "qm-tool: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
