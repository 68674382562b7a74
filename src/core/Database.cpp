#include "core/Database.h"

#include "core/TextUtil.h"

#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace qm::db {

namespace {

// Why the engine could not open the file left by a program that was killed:
// its log is there, and the engine reads a log only where it may also write
// the log's index beside it.
std::string logLeftBehindNote(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path log = file.string() + "-wal", index = file.string() + "-shm";
    if (!std::filesystem::exists(log, ec)) return {};
    const bool indexWritable = ::access(file.parent_path().c_str(), W_OK) == 0 &&
                               (!std::filesystem::exists(index, ec) || ::access(index.c_str(), W_OK) == 0);
    if (indexWritable) return {};
    return ". The file was left with its log " + log.string() +
           " by a program that did not close it, and the engine can read that log only where it may also write " +
           index.string() +
           " beside it, which this folder does not allow. Open it once where the folder can be written (or copy "
           "the folder, with both files, to such a place), so that the log is folded back into the database";
}

// The engine's own words, with the file named where the fault lies with the
// file or its disk rather than with a statement.
std::string describe(sqlite3* db, int code, const std::string& message) {
    const int primary = code & 0xff;
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    const std::string file = name ? name : "";
    if (file.empty()) return message;
    // Another program held the file for longer than the wait.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "The database " + file + " is locked by another program. Please try again when it has finished.";
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY)
        return "Cannot write the database " + file + ": " + message;
    // A wrong key shows here, at the first read.
    if (primary == SQLITE_NOTADB) return "Cannot read the database " + file + ": " + message;
    if (primary == SQLITE_CORRUPT) return "The database " + file + " is damaged: " + message;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
        const int error = sqlite3_system_errno(db);
        const std::string reason = error ? " (" + std::string(std::strerror(error)) + ")" : "";
        return "Cannot open the database " + file + ": " + message + reason + logLeftBehindNote(file);
    }
    return message;
}

[[noreturn]] void fail(sqlite3* db, int code) {
    throw DbError(code, describe(db, code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) fail(db, code);
}

sqlite3_stmt* prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr));
    if (!stmt) throw DbError(SQLITE_MISUSE, "empty statement");
    return stmt;
}

// Whether a one-off statement gives a row.
bool givesRow(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = prepare(db, sql);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db, rc);
    return rc == SQLITE_ROW;
}

Value columnValue(sqlite3_stmt* stmt, int i) {
    if (sqlite3_column_type(stmt, i) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    const int bytes = sqlite3_column_bytes(stmt, i);
    return std::string(text ? text : "", static_cast<std::size_t>(bytes));
}

sqlite3* openHandle(const std::filesystem::path& file, const std::string& key, int flags) {
    sqlite3* db = nullptr;
    // A connection is never used by two threads at once, so the engine's
    // locking of each call on it is left out.
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message =
            db ? describe(db, rc, sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc)) + ": " + file.string();
        sqlite3_close_v2(db);
        throw DbError(rc, message);
    }
    // The key must be applied before the first statement touches the file.
    const int keyed = sqlite3_key_v2(db, "main", key.data(), static_cast<int>(key.size()));
    if (keyed != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw DbError(keyed, "the database key could not be applied");
    }
    // Programs sharing the file wait for each other rather than fail at once.
    sqlite3_busy_timeout(db, kBusyWaitMilliseconds);
    // Room for a large run's pages (32 MB), so they are encrypted and written
    // once at its commit rather than spilled on the way.
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return db;
}

// After the key: make sure the engine really encrypts, and that the key fits
// (a wrong key shows only at the first read of the file).
void verifyKeyed(sqlite3* db) {
    try {
        if (!givesRow(db, "PRAGMA cipher_version"))
            throw DbError(kErrNoEncryption, "the database engine was built without encryption support");
        givesRow(db, "SELECT count(*) FROM sqlite_master");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

}  // namespace

// ---- Row ----

Row::Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

std::size_t Row::indexOf(std::string_view column) const {
    for (std::size_t i = 0; i < columns_->size(); ++i)
        if (equalsNoCase((*columns_)[i], column)) return i;
    return values_.size();
}

bool Row::has(std::string_view column) const { return indexOf(column) < values_.size(); }

const Value& Row::operator[](std::string_view column) const {
    const std::size_t i = indexOf(column);
    if (i >= values_.size())
        throw DbError(kErrNoSuchColumn, "Item cannot be found in the collection: " + std::string(column));
    return values_[i];
}

const Value& Row::at(std::size_t position) const {
    if (position >= values_.size())
        throw DbError(kErrNoSuchColumn, "no column at position " + std::to_string(position));
    return values_[position];
}

const std::string& Row::text(std::string_view column) const {
    const Value& v = (*this)[column];
    if (!v) throw DbError(kErrNullAsText, "Invalid use of Null: " + std::string(column));
    return *v;
}

std::string Row::textOr(std::string_view column, std::string_view fallback) const {
    const Value& v = (*this)[column];
    return v ? *v : std::string(fallback);
}

// ---- Side files ----

namespace {
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};
}

std::vector<std::filesystem::path> sideFiles(const std::filesystem::path& database) {
    std::vector<std::filesystem::path> files;
    for (const char* suffix : kSideSuffixes) files.emplace_back(database.string() + suffix);
    return files;
}

bool isSideFileName(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    for (const std::string_view suffix : kSideSuffixes)
        if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
    return false;
}

void removeSideFiles(const std::filesystem::path& database) {
    for (const std::filesystem::path& side : sideFiles(database)) {
        std::error_code ec;
        std::filesystem::remove(side, ec);
        if (ec)
            throw DbError(SQLITE_CANTOPEN, "Cannot remove " + side.string() + ", left by an earlier " +
                                               database.filename().string() + ", before making a new one: " +
                                               ec.message());
    }
}

// ---- Connection ----

Connection::Connection(sqlite3* db, std::filesystem::path file, std::string key, FolderLock folderLock)
    : db_(db), file_(std::move(file)), key_(std::move(key)), folderLock_(std::move(folderLock)) {}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)), key_(std::move(other.key_)),
      folderLock_(std::move(other.folderLock_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        key_ = std::move(other.key_);
        folderLock_ = std::move(other.folderLock_);
    }
    return *this;
}

Connection::~Connection() { close(); }

Connection Connection::open(const std::filesystem::path& file, const std::string& key) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw DbError(SQLITE_CANTOPEN, "Could not find file: " + file.string());
    // The engine would take an empty file for a new database and make it
    // one: a database that lost its content is refused as a damaged one is.
    if (std::filesystem::file_size(file, ec) == 0 && !ec)
        throw DbError(SQLITE_NOTADB, "Cannot read the database " + file.string() +
                                         ": the file is empty (0 bytes) and holds no database");
    return openWith(file, key, SQLITE_OPEN_READWRITE);
}

Connection Connection::create(const std::filesystem::path& file, const std::string& key) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        throw DbError(SQLITE_CANTOPEN, "File already exists: " + file.string());
    removeSideFiles(file);
    return openWith(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Connection Connection::openWith(const std::filesystem::path& file, const std::string& key, int flags) {
    // Taken first, so that a last connection closing right now has finished
    // with the file before this one opens it. The folder is locked because
    // closing any other handle on the file itself would drop the engine's
    // own locks on it. A folder that cannot be locked only means the last
    // close makes one try instead of waiting for the others.
    FolderLock folderLock(file.parent_path());
    folderLock.take(FolderLock::Mode::Shared, FolderLock::Wait::Yes);
    sqlite3* db = openHandle(file, key, flags);
    verifyKeyed(db);
    // A file left with a log by a killed program has been recovered by now.
    // A read-only file, or one whose folder cannot take the log beside it,
    // stays with its rollback journal: nothing can write it anyway.
    if (!sqlite3_db_readonly(db, "main")) sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // Every commit is folded into the file at once where no reader holds an
    // older state, so the file alone holds what was committed.
    sqlite3_wal_autocheckpoint(db, 1);
    return Connection(db, file, key, std::move(folderLock));
}

// How long the last connection waits for others that are closing at the
// same moment to let go of the file.
constexpr auto kLastCloseWait = std::chrono::seconds(1);

std::string Connection::leaveWriteAheadLog() {
    if (sqlite3_db_readonly(db_, "main")) return {};
    const bool alone = folderLock_.take(FolderLock::Mode::Exclusive, FolderLock::Wait::No);
    const auto until = std::chrono::steady_clock::now() + kLastCloseWait;
    for (;;) {
        // Fails at once while another connection has the file open; that
        // one then closes last and does this.
        const int rc = sqlite3_exec(db_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return {};
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            if (alone && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            return {};
        }
        const std::string log = file_.string() + "-wal";
        const int error = sqlite3_system_errno(db_);
        const std::string reason = std::string(sqlite3_errmsg(db_)) + (error ? " (" + std::string(std::strerror(error)) + ")" : "");
        return "The database " + file_.string() + " could not be made one file again when it was closed: " +
               reason + ". The file " + log +
               " belongs to the database and holds committed changes that are not yet in it: keep the two files "
               "together (never delete, move or copy one without the other); the next program to open the "
               "database folds the log into it.";
    }
}

std::string Connection::close() {
    std::string failure;
    if (db_) {
        failure = leaveWriteAheadLog();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        folderLock_.release();
    }
    return failure;
}

sqlite3* Connection::handle() const {
    if (!db_) throw DbError(kErrNotOpen, "Operation is not allowed when the object is closed.");
    return db_;
}

Result Connection::query(std::string_view sql, const Params& params) const {
    return Statement(*this, sql).query(params);
}

std::int64_t Connection::execute(std::string_view sql, const Params& params) const {
    return Statement(*this, sql).execute(params);
}

void Connection::executeScript(std::string_view sql) const {
    sqlite3* db = handle();
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DbError(rc, describe(db, rc, message));
    }
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(handle()); }

void Connection::copyTo(const std::filesystem::path& target) const {
    sqlite3* source = handle();
    Connection copy = Connection::create(target, key_);
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
    if (!backup) fail(copy.handle(), sqlite3_errcode(copy.handle()));
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) fail(copy.handle(), rc);
    check(copy.handle(), finished);
}

void Connection::setBusyWait(int milliseconds) const { sqlite3_busy_timeout(handle(), milliseconds); }

// The write lock is taken at once, so two writers queue at the start
// instead of one of them failing half-way.
void Connection::begin() const { execute("BEGIN IMMEDIATE"); }
void Connection::commit() const { execute("COMMIT"); }
void Connection::rollback() const { execute("ROLLBACK"); }

// ---- Statement ----

// One run of a kept statement: its values bound for the run only, and the
// statement reset on every way out, so it holds no lock between runs.
class Statement::Run {
public:
    Run(Statement& statement, std::size_t count) : statement_(statement) {
        sqlite3_stmt* stmt = statement_.stmt_;
        if (!stmt) throw DbError(kErrNotOpen, "Operation is not allowed when the object is closed.");
        const int expected = sqlite3_bind_parameter_count(stmt);
        if (expected != static_cast<int>(count))
            throw DbError(SQLITE_RANGE, "statement expects " + std::to_string(expected) + " values, " +
                                            std::to_string(count) + " given");
    }
    Run(Statement& statement, const Params& params) : Run(statement, params.size()) {
        int index = 1;
        for (const Param& p : params) {
            if (std::holds_alternative<std::nullptr_t>(p)) {
                check(statement_.db_, sqlite3_bind_null(statement_.stmt_, index));
            } else if (const auto* n = std::get_if<std::int64_t>(&p)) {
                check(statement_.db_, sqlite3_bind_int64(statement_.stmt_, index, *n));
            } else {
                bindText(index, std::get<std::string>(p));
            }
            ++index;
        }
    }
    Run(Statement& statement, std::span<const std::string_view> texts) : Run(statement, texts.size()) {
        int index = 1;
        for (const std::string_view text : texts) bindText(index++, text);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { sqlite3_reset(statement_.stmt_); }

    // The values outlive the run, which ends with the reset. An empty view
    // may point nowhere, which the engine would take for Null.
    void bindText(int index, std::string_view text) {
        const char* data = text.empty() ? "" : text.data();
        check(statement_.db_,
              sqlite3_bind_text(statement_.stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC));
    }

    bool step() {
        const int rc = sqlite3_step(statement_.stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(statement_.db_, rc);
    }

private:
    Statement& statement_;
};

Statement::Statement(const Connection& connection, std::string_view sql)
    : db_(connection.handle()), stmt_(prepare(db_, sql)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Result Statement::query(const Params& params) {
    Run run(*this, params);
    const int count = sqlite3_column_count(stmt_);
    auto columns = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < count; ++i) columns->emplace_back(sqlite3_column_name(stmt_, i));
    std::vector<Row> rows;
    while (run.step()) {
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) values.push_back(columnValue(stmt_, i));
        rows.emplace_back(columns, std::move(values));
    }
    return Result(*columns, std::move(rows));
}

std::int64_t Statement::execute(const Params& params) {
    Run run(*this, params);
    while (run.step()) {
    }
    return sqlite3_changes(db_);
}

std::int64_t Statement::executeTexts(std::span<const std::string_view> texts) {
    Run run(*this, texts);
    while (run.step()) {
    }
    return sqlite3_changes(db_);
}

// ---- Transaction ----

Transaction::Transaction(const Connection& connection) : connection_(connection) { connection_.begin(); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            connection_.rollback();
        } catch (...) {
            // Leaving the scope must not throw; the engine has already ended
            // the transaction if the rollback itself failed.
        }
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

}  // namespace qm::db
