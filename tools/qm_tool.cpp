// qm-tool: developer commands over a program folder. Never installed.
//
//   qm-tool init-db OUT [--key-ini FILE]   write the delivered database to OUT
//   qm-tool dump ROOT                      print the schema tables of ROOT
//   qm-tool next-runs --rule XML --last T --count N [--now T]
//                                          print N run times of a schedule rule,
//                                          each computed from the one before

#include "SchemaScript.h"
#include "TableDump.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: qm-tool init-db OUT [--key-ini FILE]\n"
                 "       qm-tool dump ROOT\n"
                 "       qm-tool next-runs --rule XML --last T --count N [--now T]\n";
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

int nextRuns(const std::vector<std::string>& args) {
    std::string rule, last, count, now;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--rule") rule = args[i + 1];
        else if (args[i] == "--last") last = args[i + 1];
        else if (args[i] == "--count") count = args[i + 1];
        else if (args[i] == "--now") now = args[i + 1];
        else return usage();
    }
    if (args.size() % 2 != 0 || rule.empty() || last.empty() || count.empty()) return usage();

    qm::XmlElement element = qm::LoadXmlElement(rule);
    if (element.name() != "schedule") {
        std::cerr << "qm-tool: not a schedule element: " << qm::GetAttributeOrDefault(element, "msg", rule) << "\n";
        return 1;
    }
    qm::FixedClock fixed(now.empty() ? qm::LocalDateTime{} : qm::readDateTime(now));
    qm::SystemLocalClock system;
    qm::NextTimeEngine engine(now.empty() ? static_cast<const qm::LocalClock&>(system) : fixed);

    std::string previous = qm::dateTimeText(qm::readDateTime(last));
    for (int n = qm::readNumber<int>(count); n > 0; --n) {
        element.setAttribute("LastActionDateTime", previous);
        previous = qm::dateTimeText(engine.GetNextActionTime(element));
        std::cout << previous << "\n";
    }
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
        if (command == "next-runs") return nextRuns(args);
    } catch (const std::exception& e) {
        std::cerr << "qm-tool: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
