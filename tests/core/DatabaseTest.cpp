#include "core/Database.h"

#include "SchemaScript.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::db;
using qm::test::TempFolder;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    TempFolder temp;
    std::filesystem::path file = temp / "records.db";
    Connection db = tools::createSchemaDatabase(file, "secret-1");
};

TEST_F(DatabaseTest, NullStaysApartFromEmptyTextAndColumnsMatchAnyCase) {
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {std::string(""), nullptr});
    const Result rows = db.query("SELECT * FROM parents");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SCHEMANAME"], Value(""));
    EXPECT_FALSE(rows[0]["recordname"].has_value());
    EXPECT_TRUE(rows[0].isNull("RecordName"));
    EXPECT_EQ(rows[0].textOr("Recordname", "none"), "none");
    try {
        (void)rows[0].text("Recordname");
        FAIL() << "reading Null as text must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), kErrNullAsText);
    }
    EXPECT_THROW((void)rows[0]["nosuchcolumn"], DbError);
}

TEST_F(DatabaseTest, ValuesAreBoundSoQuotesAndKeywordsAreJustText) {
    const std::string tricky = "O'Brien'); DELETE FROM Parents; --";
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {std::string("S"), tricky});
    db.execute("INSERT INTO Connection_Details (schemaname, \"set\") VALUES (?, ?)",
               {std::string("S"), std::string("SET-A")});
    const Result rows = db.query("SELECT Recordname FROM Parents WHERE Recordname = ?", {tricky});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("recordname"), tricky);
    // Text compares without regard to case, as names do in the schema tables.
    EXPECT_EQ(db.query("SELECT * FROM Connection_Details WHERE \"set\" = ?", {std::string("set-a")}).size(), 1u);
    EXPECT_EQ(db.query("SELECT count(*) FROM PARENTS")[0].at(0), Value("1"));
}

TEST_F(DatabaseTest, RowsReadIntoMemoryCanBeWalkedWhileWriting) {
    for (const char* name : {"A", "B", "C"})
        db.execute("INSERT INTO Record_Details (schemaname, Recordname) VALUES ('S', ?)", {std::string(name)});
    const Result rows = db.query("SELECT rowid, Recordname FROM Record_Details ORDER BY rowid");
    for (const Row& row : rows) {
        db.execute("UPDATE Record_Details SET next_step = ? WHERE rowid = ?",
                   {row.text("Recordname") + "-done", std::stoll(row.text("rowid"))});
        db.execute("INSERT INTO Record_Details (schemaname, Recordname) VALUES ('T', ?)", {row.text("Recordname")});
    }
    EXPECT_EQ(db.query("SELECT * FROM Record_Details").size(), 6u);
    EXPECT_EQ(db.query("SELECT next_step FROM Record_Details WHERE Recordname = 'B' AND schemaname = 'S'")[0]
                  .text("next_step"),
              "B-done");
}

TEST_F(DatabaseTest, WrongKeyMissingFileAndClosedConnectionAreClearErrors) {
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.query("SELECT 1"), DbError);
    try {
        Connection::open(file, "not-the-key");
        FAIL() << "a wrong key must not open the database";
    } catch (const DbError& e) {
        EXPECT_EQ(std::string(e.what()), "file is encrypted or is not a database");
        EXPECT_EQ(std::string(e.what()).find("not-the-key"), std::string::npos);
    }
    EXPECT_THROW(Connection::open(temp / "missing.db", "secret-1"), DbError);
    EXPECT_NO_THROW(Connection::open(file, "secret-1"));
}

TEST_F(DatabaseTest, FailingStatementCarriesNumberAndDescription) {
    try {
        db.query("SELECT * FROM NoSuchTable");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_NE(e.number(), 0);
        EXPECT_NE(e.description().find("NoSuchTable"), std::string::npos);
    }
}

TEST_F(DatabaseTest, TransactionRollsBackWhenLeftWithoutCommit) {
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'KEPT')");
    try {
        Transaction run(db);
        db.execute("DELETE FROM Parents");
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'LOST')");
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    {
        Transaction run(db);
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'ADDED')");
        run.commit();
    }
    const Result rows = db.query("SELECT Recordname FROM Parents ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("Recordname"), "KEPT");
    EXPECT_EQ(rows[1].text("Recordname"), "ADDED");
}

TEST_F(DatabaseTest, CopyIsAWholeDatabaseWithTheSameKey) {
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('ReportLocation', '/r.txt')");
    const auto target = temp / "job.db";
    db.copyTo(target);
    Connection copy = Connection::open(target, "secret-1");
    EXPECT_EQ(copy.query("SELECT settingvalue FROM ApplicationSetting")[0].text("settingvalue"), "/r.txt");
    EXPECT_THROW(Connection::open(target, "other"), DbError);
    // The copy is independent of its source.
    copy.execute("DELETE FROM ApplicationSetting");
    EXPECT_EQ(db.query("SELECT * FROM ApplicationSetting").size(), 1u);
    EXPECT_THROW(db.copyTo(target), DbError);  // never overwrites
}

}  // namespace
