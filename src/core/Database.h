#pragma once
// The database engine layer: one password-protected database file reached
// through a Connection. Every value goes in as a bound parameter; query
// results are read into memory, so a caller can walk rows while it writes.
//
// While a database is open it keeps a write-ahead log, so readers and a
// writer never wait for each other. The last connection to close folds the
// log back into the file and returns it to a rollback journal: a database
// no program holds is always one file, which can be copied or read from a
// read-only place.

#include "core/FolderLock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qm::db {

// A stored value: Null (no value) is kept apart from the empty text.
// Whole numbers read back as their decimal text.
using Value = std::optional<std::string>;

// A value bound into a statement.
using Param = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Params = std::vector<Param>;

// Every failing engine operation throws this: a number and a description.
class DbError : public std::runtime_error {
public:
    DbError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

private:
    int number_;
};

// Error numbers of our own, beside the engine's result codes.
inline constexpr int kErrNullAsText = 94;       // a Null read as text
inline constexpr int kErrNoSuchColumn = 3265;   // a column name not in the row
inline constexpr int kErrNotOpen = 3704;        // an operation on a closed connection
inline constexpr int kErrNoEncryption = 3031;   // the engine cannot open protected files
inline constexpr int kErrNewerDatabase = 3051;  // tables of a newer program version
inline constexpr int kErrLogNotFolded = 3043;   // a close left the log beside the file

// How long an operation waits for a lock another program holds on the file.
inline constexpr int kBusyWaitMilliseconds = 5000;

// The files the engine keeps beside a database while it is in use: its log
// ("-wal"), the log's index ("-shm") and its rollback journal ("-journal").
// They belong to that one database file: copied, made and removed with it,
// never one of them alone.
std::vector<std::filesystem::path> sideFiles(const std::filesystem::path& database);
// Whether a file name is that of such a side file ("records.db-wal").
bool isSideFileName(const std::filesystem::path& file);
// Removes the side files of a database that is about to be made anew, so
// that no log of an earlier file is read into it. Throws DbError naming the
// file that cannot be removed.
void removeSideFiles(const std::filesystem::path& database);

// One result row. Columns are found by name without regard to case.
class Row {
public:
    Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values);

    const Value& operator[](std::string_view column) const;
    const Value& at(std::size_t position) const;
    bool isNull(std::string_view column) const { return !(*this)[column].has_value(); }
    // The value as text; reading a Null as text is an error.
    const std::string& text(std::string_view column) const;
    // The value as text, Null giving the fallback.
    std::string textOr(std::string_view column, std::string_view fallback) const;
    bool has(std::string_view column) const;
    const std::vector<std::string>& columns() const { return *columns_; }
    std::size_t size() const { return values_.size(); }

private:
    std::size_t indexOf(std::string_view column) const;

    std::shared_ptr<const std::vector<std::string>> columns_;
    std::vector<Value> values_;
};

// The rows a query returned, in the order the engine gave them.
class Result {
public:
    Result() = default;
    Result(std::vector<std::string> columns, std::vector<Row> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    const Row& operator[](std::size_t i) const { return rows_[i]; }
    const Row& front() const { return rows_.front(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    const std::vector<std::string>& columns() const { return columns_; }

private:
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
};

class Connection;

// A statement prepared once and run many times: each run binds its values,
// steps and resets, so no statement text grows with the data. Finalised when
// it goes out of scope; it must not outlive its connection.
class Statement {
public:
    Statement(const Connection& connection, std::string_view sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Runs a statement that returns rows.
    Result query(const Params& params = {});
    // Runs a statement that changes rows; returns the number of rows changed.
    std::int64_t execute(const Params& params = {});
    // The same with text values only, bound where they lie without a copy:
    // for bulk writes, whose values need only live through the call.
    std::int64_t executeTexts(std::span<const std::string_view> texts);

private:
    class Run;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// One open database file. Not copyable; movable.
class Connection {
public:
    // Opens an existing file with its key. A missing or empty file, a wrong
    // key or an engine built without encryption throw DbError; the key never
    // appears in an error text. A lock held by another program is waited
    // for; one held longer than the wait fails with a message naming the file.
    static Connection open(const std::filesystem::path& file, const std::string& key);
    // Creates a new, empty protected file (developer tools and job copies
    // only). Side files an earlier file of that name left are removed first.
    static Connection create(const std::filesystem::path& file, const std::string& key);

    Connection() = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    bool isOpen() const { return db_ != nullptr; }
    // Closes the file; the last connection to close folds the log back into
    // it. Returns why that fold failed (a full disk, say), in words that name
    // the file and its log; empty when the file is one file again or another
    // connection still has it open. The committed changes stay in the log.
    std::string close();
    const std::filesystem::path& file() const { return file_; }

    // Runs a statement that returns rows.
    Result query(std::string_view sql, const Params& params = {}) const;
    // Runs a statement that changes rows; returns the number of rows changed.
    std::int64_t execute(std::string_view sql, const Params& params = {}) const;
    // Runs several statements without parameters (schema scripts).
    void executeScript(std::string_view sql) const;
    // The key of the row the last insert added.
    std::int64_t lastInsertId() const;

    // Copies the whole database into a new file protected by the same key:
    // one consistent snapshot, taken without holding up writers. The target
    // must not exist.
    void copyTo(const std::filesystem::path& target) const;

    // The wait for a lock another program holds (kBusyWaitMilliseconds on open).
    void setBusyWait(int milliseconds) const;

    void begin() const;
    void commit() const;
    void rollback() const;

private:
    friend class Statement;
    Connection(sqlite3* db, std::filesystem::path file, std::string key, FolderLock folderLock);
    static Connection openWith(const std::filesystem::path& file, const std::string& key, int flags);
    sqlite3* handle() const;
    std::string leaveWriteAheadLog();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::string key_;
    FolderLock folderLock_;
};

// Runs its scope in one transaction: committed by commit(), rolled back when
// the scope is left without it (an exception, an early return).
class Transaction {
public:
    explicit Transaction(const Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    const Connection& connection_;
    bool done_ = false;
};

}  // namespace qm::db
