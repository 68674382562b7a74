// qm-tool: developer commands over a program folder. Never installed.
//
//   qm-tool init-db OUT [--key-ini FILE]   write the delivered database to OUT
//   qm-tool dump ROOT                      print the schema tables of ROOT
//   qm-tool sql ROOT SCHEMA DATABASE       print the statements converting SCHEMA, unsent
//   qm-tool dsns [FILTER]                  print the ODBC data sources (of one driver)
//   qm-tool next-runs --rule XML --last T --count N [--now T]
//                                          print N run times of a schedule rule,
//                                          each computed from the one before

#include "SchemaScript.h"
#include "TableDump.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "core/UiPort.h"
#include "sql/CapturingSink.h"
#include "sql/ConversionWindow.h"
#include "sql/DataSourceList.h"
#include "sql/SqlConversion.h"
#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: qm-tool init-db OUT [--key-ini FILE]\n"
                 "       qm-tool dump ROOT\n"
                 "       qm-tool sql ROOT SCHEMA DATABASE\n"
                 "       qm-tool dsns [FILTER]\n"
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

// Message boxes go to the error stream; input boxes are cancelled.
class ConsoleUi : public qm::UiPort {
public:
    qm::Answer show(const qm::MessageBox& box) override {
        std::cerr << box.text << "\n";
        shown = true;
        return qm::Answer::Ok;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool shown = false;
};

// The window side of a conversion that only collects its statements.
class CollectingWindow : public qm::sql::ConversionWindow {
public:
    CollectingWindow(qm::sql::CapturingSink& sink, std::string database)
        : sink_(sink), database_(std::move(database)) {}
    qm::UiPort& ui() override { return ui_; }
    std::string chosenDataSource() const override { return {}; }
    std::string databaseNameText() const override { return database_; }
    void setStatus(const std::string&) override {}
    void disconnect() override { sink_.close(); }
    void connect() override {}
    bool messageShown() const { return ui_.shown; }

private:
    ConsoleUi ui_;
    qm::sql::CapturingSink& sink_;
    std::string database_;
};

int sql(const std::vector<std::string>& args) {
    if (args.size() != 3) return usage();
    const qm::db::Connection connection = qm::openSchemaDatabase(qm::ProgramFolder(args[0]));
    qm::sql::CapturingSink sink;
    CollectingWindow window(sink, args[2]);
    qm::sql::SqlConversion(connection, sink, window).ConvertSchemaToSql(args[1]);
    for (const auto& statement : sink.statements()) std::cout << statement << "\n";
    return window.messageShown() ? 1 : 0;
}

int dsns(const std::vector<std::string>& args) {
    if (args.size() > 1) return usage();
    try {
        for (const auto& name : qm::sql::listDataSources(args.empty() ? std::string() : args[0]))
            std::cout << name << "\n";
    } catch (const qm::sql::DataSourceListError& e) {
        std::cerr << "qm-tool: " << e.number() << " " << e.description() << "\n";
        return 1;
    }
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
        if (command == "sql") return sql(args);
        if (command == "dsns") return dsns(args);
        if (command == "next-runs") return nextRuns(args);
    } catch (const std::exception& e) {
        std::cerr << "qm-tool: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
