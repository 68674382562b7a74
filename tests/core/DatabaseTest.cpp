/*
 * Tests the database layer against a schema database made fresh, with a key, in a temporary folder
 * for each test. Statements go through Connection with values bound to "?" marks, and each query
 * comes back as a Result of Rows, read by column name in any case or by position. The tests also
 * cover Transaction, which rolls back unless committed, the reusable Statement, copyTo,
 * IndexesSetAside during a bulk load, and two connections taking turns at the file lock. No state
 * is shared between tests, because each test gets its own fixture.
 */
#include "core/Database.h"
#include "core/IndexesSetAside.h"

#include "SchemaScript.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>
#include <thread>

using namespace qm;
using namespace qm::db;
using qm::test::TempFolder;

namespace {

// Members are built in the order they are declared: the folder first, then the file path inside
// it, then the database at that path. Moving db above temp or file would build it from members not
// yet made.
class DatabaseTest : public ::testing::Test {
protected:
    TempFolder temp;
    std::filesystem::path file = temp / "records.db";
    // Every later open of this file, or of a copy of it, must give this same key.
    Connection db = tools::createSchemaDatabase(file, "secret-1");
};

TEST_F(DatabaseTest, NullStaysApartFromEmptyTextAndColumnsMatchAnyCase) {
    // The empty text and the Null are bound as separate kinds of value, so the engine stores one
    // as text and the other as Null.
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {std::string(""), nullptr});
    const Result rows = db.query("SELECT * FROM parents");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SCHEMANAME"], Value(""));
    // A Null column reads back as a Value holding nothing, while the empty text above reads back
    // as Value("").
    EXPECT_FALSE(rows[0]["recordname"].has_value());
    EXPECT_TRUE(rows[0].isNull("RecordName"));
    // textOr gives its fallback only for Null, so a caller can tell a missing name from an empty
    // one.
    EXPECT_EQ(rows[0].textOr("Recordname", "none"), "none");
    // Unlike textOr, text refuses a Null and throws DbError numbered kErrNullAsText, rather than
    // handing back an empty string.
    try {
        (void)rows[0].text("Recordname");
        FAIL() << "reading Null as text must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), kErrNullAsText);
    }
    // An unknown column name throws instead of reading as Null, so a misspelt name cannot pass as
    // a missing value.
    EXPECT_THROW((void)rows[0]["nosuchcolumn"], DbError);
}

TEST_F(DatabaseTest, ValuesAreBoundSoQuotesAndKeywordsAreJustText) {
    // The quote, the closing bracket and the DELETE would end the statement early if they were
    // pasted into the SQL. Bound as a value, they are stored as plain text.
    const std::string tricky = "O'Brien'); DELETE FROM Parents; --";
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {std::string("S"), tricky});
    // The column set is quoted because it is an SQL keyword.
    db.execute("INSERT INTO Connection_Details (schemaname, \"set\") VALUES (?, ?)",
               {std::string("S"), std::string("SET-A")});
    const Result rows = db.query("SELECT Recordname FROM Parents WHERE Recordname = ?", {tricky});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("recordname"), tricky);
    // Text compares without regard to case, as names do in the schema tables.
    EXPECT_EQ(db.query("SELECT * FROM Connection_Details WHERE \"set\" = ?", {std::string("set-a")}).size(), 1u);
    // The count is still 1, so the DELETE inside the bound text never ran. Reading by position
    // with at(0) returns the number as text.
    EXPECT_EQ(db.query("SELECT count(*) FROM PARENTS")[0].at(0), Value("1"));
}

TEST_F(DatabaseTest, RowsReadIntoMemoryCanBeWalkedWhileWriting) {
    for (const char* name : {"A", "B", "C"})
        db.execute("INSERT INTO Record_Details (schemaname, Recordname) VALUES ('S', ?)", {std::string(name)});
    // The three rows A, B and C are read into memory in full before the loop starts.
    const Result rows = db.query("SELECT rowid, Recordname FROM Record_Details ORDER BY rowid");
    // Each turn updates one row and inserts another. If the Result were a live cursor, the new 'T'
    // rows could be visited too and the loop might not stop after three turns.
    for (const Row& row : rows) {
        db.execute("UPDATE Record_Details SET next_step = ? WHERE rowid = ?",
                   {row.text("Recordname") + "-done", std::stoll(row.text("rowid"))});
        db.execute("INSERT INTO Record_Details (schemaname, Recordname) VALUES ('T', ?)", {row.text("Recordname")});
    }
    // The 3 original rows plus the 3 'T' rows inserted in the loop make 6.
    EXPECT_EQ(db.query("SELECT * FROM Record_Details").size(), 6u);
    EXPECT_EQ(db.query("SELECT next_step FROM Record_Details WHERE Recordname = 'B' AND schemaname = 'S'")[0]
                  .text("next_step"),
              "B-done");
}

TEST_F(DatabaseTest, WrongKeyMissingFileAndClosedConnectionAreClearErrors) {
    // A closed connection reports itself closed and throws on any statement.
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.query("SELECT 1"), DbError);
    try {
        Connection::open(file, "not-the-key");
        FAIL() << "a wrong key must not open the database";
    } catch (const DbError& e) {
        // The message names the file and gives the engine's reason, and the check below makes sure
        // the key never appears in it.
        EXPECT_EQ(std::string(e.what()), "Cannot read the database " + file.string() +
                                             ": file is encrypted or is not a database");
        EXPECT_EQ(std::string(e.what()).find("not-the-key"), std::string::npos);
    }
    // Opening a file that does not exist is an error; no new database is made.
    EXPECT_THROW(Connection::open(temp / "missing.db", "secret-1"), DbError);
    // The right key still opens the file, so the failed attempt above left it unharmed.
    EXPECT_NO_THROW(Connection::open(file, "secret-1"));
}

TEST_F(DatabaseTest, FailingStatementCarriesNumberAndDescription) {
    try {
        db.query("SELECT * FROM NoSuchTable");
        FAIL();
    } catch (const DbError& e) {
        // A failing statement carries a non-zero engine number, and its description names the
        // missing table.
        EXPECT_NE(e.number(), 0);
        EXPECT_NE(e.description().find("NoSuchTable"), std::string::npos);
    }
}

TEST_F(DatabaseTest, AFullDiskNamesTheFileAndTheReason) {
    // A page limit stands in for a full disk: the engine gives the same failure.
    db.execute("PRAGMA max_page_count = " + db.query("PRAGMA page_count")[0].text("page_count"));
    try {
        for (int i = 0; i < 10000; ++i)
            db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)",
                       {std::string(200, 'S'), std::to_string(i)});
        FAIL() << "the database cannot grow";
    } catch (const DbError& e) {
        // Writes fail with "Cannot write", while the failed open above says "Cannot read"; both
        // messages name the file.
        EXPECT_EQ(std::string(e.what()), "Cannot write the database " + file.string() + ": database or disk is full");
    }
}

TEST_F(DatabaseTest, TransactionRollsBackWhenLeftWithoutCommit) {
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'KEPT')");
    try {
        // The exception leaves this scope without commit, so the Transaction's destructor rolls
        // back both the DELETE and the 'LOST' insert.
        Transaction run(db);
        db.execute("DELETE FROM Parents");
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'LOST')");
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    {
        Transaction run(db);
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'ADDED')");
        // Only a committed Transaction keeps its changes.
        run.commit();
    }
    const Result rows = db.query("SELECT Recordname FROM Parents ORDER BY rowid");
    // What is left is KEPT, which was saved before the failed transaction, followed by ADDED.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("Recordname"), "KEPT");
    EXPECT_EQ(rows[1].text("Recordname"), "ADDED");
}

TEST_F(DatabaseTest, CopyIsAWholeDatabaseWithTheSameKey) {
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('ReportLocation', '/r.txt')");
    const auto target = temp / "job.db";
    // The copy keeps the source's key, so it opens with "secret-1" and not with any other key.
    db.copyTo(target);
    Connection copy = Connection::open(target, "secret-1");
    EXPECT_EQ(copy.query("SELECT settingvalue FROM ApplicationSetting")[0].text("settingvalue"), "/r.txt");
    EXPECT_THROW(Connection::open(target, "other"), DbError);
    // The copy is independent of its source.
    copy.execute("DELETE FROM ApplicationSetting");
    EXPECT_EQ(db.query("SELECT * FROM ApplicationSetting").size(), 1u);
    EXPECT_THROW(db.copyTo(target), DbError);  // never overwrites
}

TEST_F(DatabaseTest, AKeptStatementRunsManyTimesWithItsOwnValuesEachTime) {
    {
        Transaction run(db);
        // The statement is prepared once and run 10000 times inside a single transaction.
        Statement insert(db, "INSERT INTO Record_layout (schemaname, Recordname, fieldname, fieldstart) "
                             "VALUES (?, ?, ?, ?)");
        for (std::int64_t i = 0; i < 10000; ++i)
            EXPECT_EQ(insert.execute({std::string("S"), std::string("R"), "F-" + std::to_string(i),
                                      i % 2 ? Param(i) : Param(nullptr)}),
                      1);
        run.commit();
    }
    Statement find(db, "SELECT fieldname, fieldstart FROM Record_layout WHERE fieldname = ?");
    // The stored integer reads back as the text "9999".
    EXPECT_EQ(find.query({std::string("F-9999")})[0].text("fieldstart"), "9999");
    EXPECT_TRUE(find.query({std::string("F-42")})[0].isNull("fieldstart"));
    // A query that matches nothing gives an empty Result, not an error.
    EXPECT_TRUE(find.query({std::string("none")}).empty());
    EXPECT_EQ(db.query("SELECT count(*) FROM Record_layout")[0].at(0), Value("10000"));
    // A run that fails leaves the statement ready for the next one.
    EXPECT_THROW(find.query({std::string("a"), std::string("b")}), DbError);
    EXPECT_EQ(find.query({std::string("F-1")}).size(), 1u);
}

TEST_F(DatabaseTest, TextsBoundInPlaceStayTextEvenWhenEmpty) {
    Statement insert(db, "INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)");
    const std::string line = "  EMPLOYEE  ";
    // substr(2, 8) cuts "EMPLOYEE" out of the padded line without copying it. The default
    // string_view has no data at all, yet it is still bound as empty text.
    const std::array<std::string_view, 2> texts{std::string_view(line).substr(2, 8), std::string_view()};
    EXPECT_EQ(insert.executeTexts(texts), 1);
    const Row row = db.query("SELECT schemaname, Recordname FROM Parents")[0];
    // The empty view arrives as Value(""), not as Null.
    EXPECT_EQ(row["Recordname"], Value(""));
    EXPECT_EQ(row["schemaname"], Value("EMPLOYEE"));
    // Giving fewer texts than the statement has "?" marks throws DbError.
    EXPECT_THROW(insert.executeTexts(std::span(texts).first(1)), DbError);
}

// The definitions of a table's indexes, by name.
std::vector<std::string> indexesOf(const Connection& db, const std::string& table) {
    std::vector<std::string> indexes;
    // Rows are sorted by name and joined as "name: sql", so two lists can be compared as a whole,
    // including each index's full definition.
    for (const Row& row : db.query("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                   "ORDER BY name",
                                   {table}))
        indexes.push_back(row.text("name") + ": " + row.text("sql"));
    return indexes;
}

TEST_F(DatabaseTest, IndexesSetAsideForALoadComeBackAsTheyWereAndOnlyWhenItPays) {
    // The name holds doubled quotes, so making the index again only gives the same name if the
    // quoting is redone correctly.
    db.execute("CREATE INDEX \"ix \"\"quoted\"\"\" ON Record_layout (fieldname)");
    const std::vector<std::string> before = indexesOf(db, "Record_layout");
    // The two indexes are the quoted one and ix_Record_layout_schema, which the count below uses.
    ASSERT_EQ(before.size(), 2u);
    const std::string load = "INSERT INTO Record_layout (schemaname, Recordname, fieldname) VALUES ('S', 'R', ?)";
    {
        Transaction run(db);
        // The table is empty and the load is small, so the indexes are dropped for the load and
        // made again by restore.
        IndexesSetAside aside(db, "Record_layout", 1000);
        EXPECT_TRUE(indexesOf(db, "Record_layout").empty());
        for (int i = 0; i < 100; ++i) db.execute(load, {"F-" + std::to_string(i)});
        aside.restore();
        run.commit();
    }
    EXPECT_EQ(indexesOf(db, "Record_layout"), before);
    // INDEXED BY forces the restored index to be used. The count of 100 shows that it covers the
    // rows loaded while it was gone.
    EXPECT_EQ(db.query("SELECT count(*) FROM Record_layout INDEXED BY ix_Record_layout_schema "
                       "WHERE schemaname = 'S' AND Recordname = 'R'")[0].at(0),
              Value("100"));

    // Rows already there: the indexes stay and grow with the load.
    {
        Transaction run(db);
        // The table already holds rows, so nothing is dropped and the index list stays the same.
        IndexesSetAside aside(db, "Record_layout", 1000);
        EXPECT_EQ(indexesOf(db, "Record_layout"), before);
        db.execute(load, {std::string("F-100")});
        aside.restore();
        run.commit();
    }
    EXPECT_EQ(indexesOf(db, "Record_layout"), before);

    // A load larger than the page cache: the indexes stay.
    db.execute("DELETE FROM Record_layout");
    // The negative size asks for a cache of 1024 KiB. The 1024 * 1024 + 1 below is therefore one
    // byte more than the cache, so the indexes are left in place.
    db.execute("PRAGMA cache_size = -1024");
    {
        Transaction run(db);
        IndexesSetAside aside(db, "Record_layout", 1024 * 1024 + 1);
        EXPECT_EQ(indexesOf(db, "Record_layout"), before);
    }

    // A load that fails before the indexes are made again loses none of them.
    db.execute("DELETE FROM Record_layout");
    {
        Transaction run(db);
        IndexesSetAside aside(db, "Record_layout", 1000);
        db.execute(load, {std::string("F-0")});
    }
    EXPECT_EQ(indexesOf(db, "Record_layout"), before);
}

TEST_F(DatabaseTest, ASecondWriterWaitsForTheFirstToFinish) {
    // A second connection to the same file must wait while the first one holds a write
    // transaction.
    Connection second = Connection::open(file, "secret-1");
    Transaction first(db);
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'FIRST')");
    // The write runs on another thread and measures how long it was blocked.
    auto writer = std::async(std::launch::async, [&second] {
        const auto start = std::chrono::steady_clock::now();
        second.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'SECOND')");
        return std::chrono::steady_clock::now() - start;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.commit();
    // The first transaction commits after a 300 ms sleep. Allowing 250 ms leaves room for timer
    // slack while still showing that the write waited for the commit.
    EXPECT_GE(writer.get(), std::chrono::milliseconds(250));
    EXPECT_EQ(db.query("SELECT count(*) FROM Parents")[0].at(0), Value("2"));
}

TEST_F(DatabaseTest, ALockHeldLongerThanTheWaitNamesTheFileAndLosesNothing) {
    Connection second = Connection::open(file, "secret-1");
    // The second connection gives up after a short busy wait instead of waiting for the first to
    // commit.
    second.setBusyWait(100);
    {
        Transaction first(db);
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'KEPT')");
        try {
            // Starting a Transaction on the second connection already asks for the lock, so it
            // fails here, before any statement runs.
            Transaction waiting(second);
            FAIL() << "the lock is held";
        } catch (const DbError& e) {
            // The message names the file, so the user knows which database is locked.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("locked by another program"), std::string::npos) << e.what();
        }
        first.commit();
    }
    // The blocked attempt did not disturb the first connection's committed row.
    EXPECT_EQ(second.query("SELECT Recordname FROM Parents")[0].text("Recordname"), "KEPT");
}

}  // namespace
