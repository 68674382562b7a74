/*
 * Writes the rows that every generated shape shares. It first gathers, for each owner record, the
 * distinct names of its set members, then inserts the entry records into Parents and one
 * Record_Details row per name, with length and area taken from `look`.
 */
#include "SchemaRecords.h"

#include "core/Database.h"

#include <algorithm>

namespace qm::bench {

void writeRecords(const db::Connection& db, const std::string& schema, const std::vector<std::string>& names,
                  std::size_t entries, const std::vector<std::pair<std::size_t, std::size_t>>& sets,
                  const std::function<RecordLook(std::size_t)>& look) {
    // Owner and member numbers must be below names.size(); a repeated pair adds its member only
    // once.
    std::vector<std::vector<std::string>> members(names.size());
    for (const auto& [owner, member] : sets) {
        auto& list = members[owner];
        if (std::find(list.begin(), list.end(), names[member]) == list.end()) list.push_back(names[member]);
    }
    for (std::size_t i = 0; i < entries; ++i)
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {schema, names[i]});
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string next;
        // Members are joined in set order, e.g. REC-1 then REC-2 gives "REC-1,REC-2"; an owner
        // with none gets a NULL next_step.
        for (const auto& m : members[i]) next += (next.empty() ? "" : ",") + m;
        const RecordLook l = look(i);
        // Record 5 gets tableid 4005, VIA with an empty key, and no DN. Record 0 gets CALC keyed
        // on its name plus "-ID", and DN.
        db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, next_step, tableid, rectype, reclen, "
                   "Recmode, reckey, dn, areaname) VALUES (?, ?, 'Record', ?, ?, 'F', ?, ?, ?, ?, ?)",
                   {schema, names[i], next.empty() ? db::Param{} : db::Param{next}, std::to_string(4000 + i), l.length,
                    i % 3 == 0 ? "CALC" : "VIA", i % 3 == 0 ? names[i] + "-ID" : "", i % 2 == 0 ? "DN" : "", l.area});
    }
}

}  // namespace qm::bench
