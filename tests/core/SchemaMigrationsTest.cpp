// Numbered changes to the tables: applied once, in order, all or nothing;
// a database of a newer program is refused.

#include "core/SchemaMigrations.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <array>

using namespace qm;
using qm::test::TempFolder;

namespace {

// The fixture's database runs only the first change's script, with no version recorded, so it
// stands at version 0. One Parents row is added so tests can see that rows survive a migration.
class SchemaMigrationsTest : public ::testing::Test {
protected:
    TempFolder temp;
    // A database as built before versions were recorded: the delivered tables at version 0.
    db::Connection db = [this] {
        db::Connection c = db::Connection::create(temp / "records.db", "k");
        c.executeScript(schemaMigrations().front().script);
        c.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('EMPSCHM', 'EMPLOYEE')");
        return c;
    }();

    // count(*) always returns one row with a non-null cell, so dereferencing the first cell always
    // has a value. The number comes back as text.
    std::string count(const std::string& table) const {
        return *db.query("SELECT count(*) FROM " + table).front().at(0);
    }
};

TEST_F(SchemaMigrationsTest, AnUnnumberedDatabaseIsBroughtUpOnceAndKeepsItsRows) {
    ASSERT_EQ(schemaVersion(db), 0);
    // The first change is the script the fixture already ran, followed by a change numbered 2.
    // Running the list twice must leave one Parents row and one setting. This shows the first run
    // reached version 2 and the second applied nothing.
    const std::array<Migration, 2> migrations = {{
        schemaMigrations().front(),
        {2, "INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('added', 'once');"},
    }};
    migrateSchemaDatabase(db, migrations);
    migrateSchemaDatabase(db, migrations);
    EXPECT_EQ(schemaVersion(db), 2);
    EXPECT_EQ(count("Parents"), "1");
    EXPECT_EQ(count("ApplicationSetting"), "1");

    // The program's own list takes a version-0 database to its last version;
    // a scheduled run planned before keeps its values and has no failure.
    db::Connection other = db::Connection::create(temp / "other.db", "k");
    // A schedules row is added in the version-0 form, before the later changes add their columns.
    other.executeScript(schemaMigrations().front().script);
    other.execute("INSERT INTO schedules (name, nextschedule, processed) VALUES ('Nightly', '2009-01-10 09:00:00', 0)");
    migrateSchemaDatabase(other);
    EXPECT_EQ(schemaVersion(other), schemaMigrations().back().version);
    const db::Result planned = other.query("SELECT name, nextschedule, processed, failures, failure FROM schedules");
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned.front().text("name"), "Nightly");
    EXPECT_EQ(planned.front().text("processed"), "0");
    EXPECT_EQ(planned.front().text("failures"), "0");
    // Later columns take their defaults on the existing row: failures reads "0" and failure stays
    // NULL.
    EXPECT_FALSE(planned.front()["failure"]);
}

TEST_F(SchemaMigrationsTest, AFailingChangeLeavesTheDatabaseAsItWas) {
    // The second script creates a table and then fails on a missing one.
    const std::array<Migration, 2> migrations = {{
        schemaMigrations().front(),
        {2, "CREATE TABLE added (x TEXT); INSERT INTO nosuchtable VALUES (1);"},
    }};
    EXPECT_THROW(migrateSchemaDatabase(db, migrations), db::DbError);
    // The version stays 0 and 'added' is absent, so neither change is kept from the failed run.
    EXPECT_EQ(schemaVersion(db), 0);
    EXPECT_TRUE(db.query("SELECT name FROM sqlite_master WHERE name = 'added'").empty());
    EXPECT_EQ(count("Parents"), "1");
}

TEST_F(SchemaMigrationsTest, ADatabaseOfANewerProgramIsRefusedUntouched) {
    // schemaVersion reads this value, and 7 is above any version the program's own list reaches in
    // this test.
    db.execute("PRAGMA user_version = 7");
    try {
        migrateSchemaDatabase(db);
        FAIL() << "a newer database must be refused";
    } catch (const db::DbError& e) {
        // The refusal has its own error number, and its description names the database file so the
        // user can tell which one is too new.
        EXPECT_EQ(e.number(), db::kErrNewerDatabase);
        EXPECT_NE(e.description().find((temp / "records.db").string()), std::string::npos) << e.what();
        EXPECT_NE(e.description().find("newer version"), std::string::npos) << e.what();
    }
    EXPECT_EQ(schemaVersion(db), 7);
    EXPECT_EQ(count("Parents"), "1");
}

}  // namespace
