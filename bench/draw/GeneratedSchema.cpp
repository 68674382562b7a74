/*
 * Generates a network schema of a chosen size and writes it into the database as records,
 * owner-to-member sets and indexes, all in one transaction. The generator is seeded from the
 * record count, so the same size always yields the same rows. The first records are entries with
 * no owner. Each later record gets one owner that comes before it, about a third get a second
 * earlier owner, and some sets are then repeated between the same pair. Records go through
 * writeRecords, then sets and indexes are inserted directly.
 */
#include "GeneratedSchema.h"

#include "SchemaRecords.h"

#include "core/Database.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace qm::bench {

namespace {

constexpr std::array<const char*, 12> kStems{"DEPT",    "EMPLOYEE", "JOB",       "OFFICE",   "SKILL",  "COVERAGE",
                                            "DENTAL", "INSURANCE", "STRUCTURE", "EXPERTISE", "PROGRAM", "MODULE"};
constexpr std::array<const char*, 4> kLinkages{"NEXT PRIOR OWNER MA MANDATORY AUTOMATIC", "NEXT OWNER OM OPTIONAL MANUAL",
                                               "NEXT PRIOR OWNER OA OPTIONAL AUTOMATIC", "NEXT PRIOR MM MANDATORY MANUAL"};

// Stem by i modulo 12 plus the last three digits of 1000 + i, and "-HISTORY" when i is a multiple
// of 7. For example, 7 gives "INSURANCE-007-HISTORY", and i and i + 3000 get the same stem and
// digits.
std::string nameOf(std::size_t i) {
    std::string digits = std::to_string(1000 + i);
    return std::string(kStems[i % kStems.size()]) + "-" + digits.substr(digits.size() - 3) +
           (i % 7 == 0 ? "-HISTORY" : "");
}

}  // namespace

GeneratedSchemaShape writeGeneratedSchema(const db::Connection& db, const std::string& schema, std::size_t records) {
    // The seed depends only on the record count, and unsigned multiplication wraps rather than
    // overflowing.
    std::mt19937 random(static_cast<unsigned>(records) * 7919u);
    // Uniform in [0, n-1]; n must be at least 1, which every call here keeps since i is at least
    // entries, which is at least 2.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    GeneratedSchemaShape shape;
    shape.records = records;
    // For example, 200 records give 8 entries (0 to 7) and 3 hubs.
    shape.entries = std::max<std::size_t>(2, records / 25);
    // Hubs own twenty and more members each.
    const std::size_t hubs = std::max<std::size_t>(2, records / 60);

    std::vector<std::pair<std::size_t, std::size_t>> sets;  // owner, member
    for (std::size_t i = shape.entries; i < records; ++i) {
        // One time in three a hub among the first min(hubs, i) records, otherwise one of the 12
        // records just before. For i = 100 that is 88 to 99. The owner is always below i, so every
        // record traces back to an entry.
        const std::size_t owner = below(3) == 0 ? below(std::min(hubs, i)) : i - 1 - below(std::min<std::size_t>(i, 12));
        sets.push_back({owner, i});
        // A network: about a third of the records have a second owner.
        if (below(3) == 0) {
            // A second owner that repeats the first is dropped rather than redrawn.
            const std::size_t second = below(i);
            if (second != owner) sets.push_back({second, i});
        }
    }
    // Several sets between the same two records.
    const std::size_t single = sets.size();
    // Only the first-pass sets are copied, each with chance 1 in 14, because single is fixed
    // before the loop.
    for (std::size_t k = 0; k < single; ++k)
        if (below(14) == 0) sets.push_back(sets[k]);

    std::vector<std::string> names;
    for (std::size_t i = 0; i < records; ++i) names.push_back(nameOf(i));
    db.execute("BEGIN");
    writeRecords(db, schema, names, shape.entries, sets, [](std::size_t i) {
        return RecordLook{std::to_string(40 + 8 * (i % 23)), i % 4 == 0 ? "EMP-DEMO-REGION" : "ORG-DEMO-REGION"};
    });
    // Counts sets already named for the pair, so repeats get "-2", "-3". For example, owner 0 and
    // member 13 give "DEPT-0-EMPLOY", then "DEPT-0-EMPLOY-2".
    std::map<std::pair<std::size_t, std::size_t>, int> parallel;
    for (const auto& [owner, member] : sets) {
        const int n = parallel[{owner, member}]++;
        const std::string set = nameOf(owner).substr(0, 6) + "-" + nameOf(member).substr(0, 6) + (n ? "-" + std::to_string(n + 1) : "");
        db.execute("INSERT INTO Connection_Details (schemaname, Recordname, next_step, \"set\", connection) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {schema, nameOf(owner), nameOf(member), set, std::string(kLinkages[below(kLinkages.size())])});
    }
    // Every tenth record from 3 (3, 13, 23, …) gets one index. The second sort key is "STAMP" only
    // for 3, 23, 43, … and empty otherwise.
    for (std::size_t i = 3; i < records; i += 10) {
        db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1, sortkey2, "
                   "sortorder2, sortoption) VALUES (?, ?, ?, ?, 'ASC', ?, 'DESC', 'DUPLICATES LAST')",
                   {schema, "NDX-" + nameOf(i), nameOf(i), nameOf(i) + "-KEY", i % 20 == 3 ? "STAMP" : ""});
        ++shape.indexes;
    }
    db.execute("COMMIT");
    // The count includes repeated sets.
    shape.sets = sets.size();
    return shape;
}

}  // namespace qm::bench
