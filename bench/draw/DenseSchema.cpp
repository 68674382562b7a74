#include "DenseSchema.h"

#include "SchemaRecords.h"

#include "core/Database.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace qm::bench {

namespace {

constexpr std::size_t kMostMembers = 25;  // sets an owner holds at most
constexpr std::array<const char*, 16> kStems{"ELEMENT", "PROGRAM", "MODULE",  "DEPT",   "EMPLOYEE", "OFFICE",
                                             "SCHEMA",  "RECORD",  "AREA",    "SUBSCH", "DIALOG",   "PANEL",
                                             "MAP",     "USER",    "SYSTEM",  "QUEUE"};
constexpr std::array<const char*, 4> kMemberships{"MANDATORY AUTOMATIC", "OPTIONAL MANUAL", "OPTIONAL AUTOMATIC",
                                                  "MANDATORY MANUAL"};
constexpr std::array<const char*, 5> kOrders{"ORDER SORTED DUP LAST", "ORDER NEXT", "ORDER FIRST", "ORDER LAST",
                                             "ORDER PRIOR"};

std::string stemOf(std::size_t i) { return kStems[i % kStems.size()]; }

// Three digits and the stem tell the first 2,000 records apart (the stems
// repeat every 16, the digits every 1,000); later ones take their number whole.
std::string nameOf(std::size_t i) {
    const std::string digits = i < 2000 ? std::to_string(1000 + i).substr(1) : std::to_string(i);
    return stemOf(i) + "-" + digits + (i % 9 == 0 ? "-HIST" : "");
}

// Four digits up to 10,000 sets, as many as it takes beyond.
std::string setNumber(std::size_t k) { return k < 10000 ? std::to_string(10000 + k).substr(1) : std::to_string(k); }

}  // namespace

GeneratedSchemaShape writeDenseSchema(const db::Connection& db, const std::string& schema, std::size_t records) {
    std::mt19937 random(static_cast<unsigned>(records) * 104729u);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    GeneratedSchemaShape shape;
    shape.records = records;
    shape.entries = std::max<std::size_t>(2, records / 25);
    // Hubs (the first records) own up to the most members; every record is
    // reached from an entry record through its first owner, which comes
    // before it; further owners may come anywhere, also after it.
    const std::size_t hubs = std::max<std::size_t>(shape.entries + 2, records / 30);
    std::vector<std::size_t> owned(records, 0);
    std::vector<std::pair<std::size_t, std::size_t>> sets;  // owner, member
    for (std::size_t i = shape.entries; i < records; ++i) {
        std::vector<std::size_t> owners;
        auto tryOwner = [&](std::size_t o) {
            if (o == i || o >= records || owned[o] >= kMostMembers) return false;
            if (std::find(owners.begin(), owners.end(), o) != owners.end()) return false;
            owners.push_back(o);
            ++owned[o];
            return true;
        };
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::size_t o = below(4) == 0 ? below(std::min(hubs, i)) : i - 1 - below(std::min<std::size_t>(i, 15));
            if (tryOwner(o)) break;
        }
        if (owners.empty()) tryOwner(i - 1 - below(i));
        // Most further owners are near in the flow, some are hubs, a few anywhere.
        const std::size_t more = below(5);
        for (std::size_t k = 0; k < more; ++k)
            for (int attempt = 0; attempt < 10; ++attempt) {
                const std::size_t way = below(20);
                const std::size_t o = way < 12   ? i + below(81) - std::min<std::size_t>(i, 40)
                                      : way < 17 ? below(hubs)
                                                 : below(records);
                if (tryOwner(o)) break;
            }
        for (std::size_t o : owners) sets.push_back({o, i});
    }
    // Several sets between the same two records.
    const std::size_t single = sets.size();
    for (std::size_t k = 0; k < single; ++k)
        if (below(6) == 0 && owned[sets[k].first] < kMostMembers) {
            ++owned[sets[k].first];
            sets.push_back(sets[k]);
        }

    std::vector<std::string> names;
    for (std::size_t i = 0; i < records; ++i) names.push_back(nameOf(i));
    db.execute("BEGIN");
    writeRecords(db, schema, names, shape.entries, sets, [](std::size_t i) {
        return RecordLook{std::to_string(32 + 4 * (i % 61)), i % 5 == 0 ? "DDLDML" : i % 5 == 1 ? "DDLDCLOD" : "DDLDCMSG"};
    });
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const auto [owner, member] = sets[k];
        const std::string set = stemOf(owner) + "-" + stemOf(member) + "-" + setNumber(k);
        // Four lines with the set name: pointer positions, membership and order.
        const std::size_t next = 1 + below(12);
        std::string pointers = "NEXT " + std::to_string(next) + " PRIOR " + std::to_string(next + 1);
        if (below(3) != 0) pointers += " OWNER " + std::to_string(next + 2);
        const std::string connection = pointers + "\r\n" + kMemberships[below(kMemberships.size())] + "\r\n" +
                                       kOrders[below(kOrders.size())];
        db.execute("INSERT INTO Connection_Details (schemaname, Recordname, next_step, \"set\", connection) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {schema, nameOf(owner), nameOf(member), set, connection});
    }
    for (std::size_t i = 5; i < records; i += 10) {
        const std::size_t count = 2 + below(8);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string key = nameOf(i) + "-KEY" + std::to_string(k + 1);
            db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1, sortkey2, "
                       "sortorder2, sortoption) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {schema, nameOf(i) + "-NDX" + std::to_string(k + 1), nameOf(i), key, k % 2 ? "DESC" : "ASC",
                        k % 3 == 0 ? db::Param{stemOf(i + k) + "-STAMP"} : db::Param{}, "ASC",
                        k % 2 ? "DUPLICATES FIRST" : "DUPLICATES NOT ALLOWED"});
            ++shape.indexes;
        }
    }
    db.execute("COMMIT");
    shape.sets = sets.size();
    return shape;
}

}  // namespace qm::bench
