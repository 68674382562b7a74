// qm-tool: developer commands over a program folder. Never installed.
//
//   qm-tool init-db OUT [--key-ini FILE]   write the delivered database to OUT
//   qm-tool dump ROOT                      print the schema tables of ROOT
//   qm-tool extract ROOT REPORT [--wipe]   extract REPORT into ROOT's schema
//                                          database (--wipe: every schema's
//                                          record tables emptied first)
//   qm-tool sql ROOT SCHEMA DATABASE       print the statements converting SCHEMA, unsent
//   qm-tool dsns [FILTER]                  print the ODBC data sources (of one driver)
//   qm-tool draw ROOT SCHEMA OUT.vsdx [--style N]
//   qm-tool draw ROOT SCHEMA --separate DIR [--style N]
//                                          draw SCHEMA whole, or one drawing per
//                                          entry record under DIR/SCHEMA/, as the
//                                          menu commands do (N: layout list position)
//   qm-tool next-runs --rule XML --last T --count N [--now T]
//                                          print N run times of a schedule rule,
//                                          each computed from the one before
//   qm-tool run-due ROOT [--now T]         run every schedule row of ROOT due at T
//                                          (default now) as the scheduler does,
//                                          one line per row with its outcome

#include "ToolCommands.h"

#include <iostream>
#include <map>

int main(int argc, char** argv) {
    using namespace qm::tools;
    static const std::map<std::string, int (*)(const Args&)> commands = {
        {"init-db", initDbCommand}, {"dump", dumpCommand}, {"extract", extractCommand},
        {"sql", sqlCommand},        {"dsns", dsnsCommand}, {"next-runs", nextRunsCommand},
        {"draw", drawCommand},
        {"run-due", runDueCommand},
    };
    if (argc < 2) return usage();
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) return usage();
    try {
        return command->second(Args(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "qm-tool: " << e.what() << "\n";
        return 1;
    }
}
