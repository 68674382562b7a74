/*
 * Lists ODBC data source names through the driver manager. It allocates an environment handle set
 * to ODBC 2 behaviour and enumerates every source with 256-character buffers. If any reported name
 * or description length did not fit, it enumerates again with buffers sized from the longest
 * lengths. The names are then filtered by an exact match on the description. Once allocated, the
 * environment handle is freed on every exit, the thrown one included.
 */
#include "sql/DataSourceList.h"

#include "sql/OdbcHandle.h"

#include <algorithm>
#include <memory>

namespace qm::sql {

namespace {

struct DataSource {
    std::string name, description;
};

struct Enumeration {
    std::vector<DataSource> sources;
    // The largest lengths the driver manager reported. These are full lengths, so they can exceed
    // the buffer when a value was cut.
    SQLSMALLINT longestName = 0, longestDescription = 0;
};

// One pass over the data sources with buffers of the given sizes. A name
// that did not fit still counts, so its length sizes the next pass.
Enumeration enumerate(SQLHENV environment, SQLSMALLINT nameSize, SQLSMALLINT descriptionSize) {
    Enumeration result;
    std::vector<SQLCHAR> name(static_cast<std::size_t>(nameSize));
    std::vector<SQLCHAR> description(static_cast<std::size_t>(descriptionSize));
    // The first call starts at the first source and every later call moves to the next. The loop
    // ends at the first call that does not succeed, which includes the no-data return after the
    // last source.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(environment, direction, name.data(), nameSize, &nameLength,
                                            description.data(), descriptionSize, &descriptionLength);
        if (!SQL_SUCCEEDED(rc)) break;
        direction = SQL_FETCH_NEXT;
        result.longestName = std::max(result.longestName, nameLength);
        result.longestDescription = std::max(result.longestDescription, descriptionLength);
        // Keeps at most the buffer size minus one, because a cut value still reports its full
        // length. For example, a 300-character name in a 256 buffer keeps 255 characters. A
        // negative length keeps nothing.
        const auto kept = [](const std::vector<SQLCHAR>& buffer, SQLSMALLINT length) {
            const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                                 buffer.size() - 1);
            return std::string(reinterpret_cast<const char*>(buffer.data()), n);
        };
        result.sources.push_back({kept(name, nameLength), kept(description, descriptionLength)});
    }
    return result;
}

}  // namespace

std::vector<std::string> listDataSources(const std::string& filter) {
    SQLHENV raw = SQL_NULL_HENV;
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw) == SQL_ERROR)
        throw DataSourceListError(kErrNoEnvironment, "Unable to allocate an ODBC Environment Handle");
    const auto release = [](SQLHENV h) { SQLFreeHandle(SQL_HANDLE_ENV, h); };
    const std::unique_ptr<void, decltype(release)> environment(raw, release);
    if (SQLSetEnvAttr(raw, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0) == SQL_ERROR)
        throw DataSourceListError(kErrNoOdbc2, "Unable to set ODBC2 conformance");

    constexpr SQLSMALLINT kFirstSize = 256;
    Enumeration found = enumerate(raw, kFirstSize, kFirstSize);
    // Reported lengths exclude the terminator, so a 256-character value does not fit a 256 buffer.
    // The second pass sizes each buffer to its longest length plus one: a longest name of 300
    // gives 301. Its result replaces the first pass entirely.
    if (found.longestName >= kFirstSize || found.longestDescription >= kFirstSize)
        found = enumerate(raw, static_cast<SQLSMALLINT>(found.longestName + 1),
                          static_cast<SQLSMALLINT>(found.longestDescription + 1));

    std::vector<std::string> names;
    for (auto& source : found.sources)
        if (filter.empty() || source.description == filter) names.push_back(std::move(source.name));
    return names;
}

}  // namespace qm::sql
