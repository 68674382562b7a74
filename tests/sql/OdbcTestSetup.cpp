#include "OdbcTestSetup.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace qm::test {

namespace {

std::string section(const std::string& name, const std::string& driver, const std::string& database) {
    return "[" + name + "]\nDriver=" + driver + "\nDatabase=" + database + "\n\n";
}

// Points the driver manager at the files before any test runs.
class OdbcEnvironment : public ::testing::Environment {
public:
    void SetUp() override { OdbcTestSetup::instance(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new OdbcEnvironment);

}  // namespace

OdbcTestSetup::OdbcTestSetup() {
    // The SQLite driver loads the installer library on each connect and
    // unloads it again, dropping that library's cache of the ini files as a
    // leak the leak checker cannot name. Held loaded here, the cache stays
    // reachable, and the driver's unload is only a count.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    std::string drivers;
    for (const char* name : {"SQL Server", "SQL Server Client 10.0", "sql server", "SQLite3"})
        drivers += std::string("[") + name + "]\nDriver=" + kSqliteOdbcDriver + "\n\n";
    folder_.write("odbcinst.ini", drivers);
    const std::string data = folder_.path().string() + "/";
    folder_.write("user.ini", section("UserServer", "SQL Server", data + "user-server.db") +
                                  section("UserLower", "sql server", data + "user-lower.db") +
                                  section("UserLite", "SQLite3", data + "user-lite.db") +
                                  section(longName(), "SQLite3", data + "long.db") +
                                  section("AfterLong", "SQL Server", data + "after-long.db"));
    folder_.write("odbc.ini", section("SysServer", "SQL Server", data + "sys-server.db") +
                                  section("SysExpress", "SQL Server Client 10.0", data + "sys-express.db"));
    setenv("ODBCSYSINI", folder_.path().c_str(), 1);
    setenv("ODBCINI", (folder_ / "user.ini").c_str(), 1);
}

const OdbcTestSetup& OdbcTestSetup::instance() {
    static const OdbcTestSetup setup;
    return setup;
}

std::string OdbcTestSetup::environmentForShell() const {
    return "ODBCSYSINI='" + folder_.path().string() + "' ODBCINI='" + (folder_ / "user.ini").string() + "'";
}

std::string OdbcTestSetup::longName() { return "Long" + std::string(296, 'N'); }

std::vector<std::string> OdbcTestSetup::allNames() {
    return {"UserServer", "UserLower", "UserLite", longName(), "AfterLong", "SysServer", "SysExpress"};
}

bool sqliteDriverLoaded() {
    void* handle = dlopen(kSqliteOdbcDriver, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace qm::test
