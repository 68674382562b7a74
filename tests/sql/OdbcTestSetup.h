#pragma once
// Drivers and data sources of the SQL tests, in temporary odbcinst.ini and
// odbc.ini files that the driver manager is pointed at before its first
// call in the test process. Every driver name is the SQLite ODBC driver.

#include "TestFolder.h"

#include <string>
#include <vector>

namespace qm::test {

inline constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class OdbcTestSetup {
public:
    // The one setup of this process (made on first use).
    static const OdbcTestSetup& instance();

    // ODBCSYSINI=... ODBCINI=... for a shell command.
    std::string environmentForShell() const;
    // A data-source name longer than the first enumeration buffers.
    static std::string longName();
    // Every data source in the driver manager's order: user ones, then system ones.
    static std::vector<std::string> allNames();

private:
    OdbcTestSetup();
    TempFolder folder_;
};

// True when the SQLite ODBC driver is loaded into this process.
bool sqliteDriverLoaded();

}  // namespace qm::test
