#include "core/IndexesSetAside.h"

namespace qm::db {

namespace {

// A name as a quoted identifier.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The room of the connection's page cache in bytes.
std::uintmax_t pageCacheBytes(const Connection& connection) {
    const std::int64_t size = std::stoll(*connection.query("PRAGMA cache_size")[0].at(0));
    if (size < 0) return static_cast<std::uintmax_t>(-size) * 1024;
    return static_cast<std::uintmax_t>(size) * std::stoull(*connection.query("PRAGMA page_size")[0].at(0));
}

}  // namespace

IndexesSetAside::IndexesSetAside(const Connection& connection, std::string_view table, std::uintmax_t loadBytes)
    : connection_(connection) {
    const std::string name(table);
    if (loadBytes > pageCacheBytes(connection_)) return;
    if (!connection_.query("SELECT 1 FROM " + quoted(name) + " LIMIT 1").empty()) return;
    // Indexes the engine makes for constraints have no definition and stay.
    const Result indexes = connection_.query(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL", {name});
    for (const Row& index : indexes) {
        connection_.execute("DROP INDEX " + quoted(index.text("name")));
        definitions_.push_back(index.text("sql"));
    }
}

void IndexesSetAside::restore() {
    for (const std::string& definition : definitions_) connection_.execute(definition);
    definitions_.clear();
}

}  // namespace qm::db
