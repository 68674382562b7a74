#pragma once
// A densely linked schema like the large ones met in practice: records in
// layers, the entry records in the first, every record owning three or four
// members (3.4 on average), mostly from the next layer, with every tenth
// member reaching back to an earlier layer. Following the members from an
// entry record goes nine layers down, and the reaching back makes the paths
// go on far deeper, so the whole tree has more nodes than any machine holds.

#include "core/Database.h"

#include "SchemaRows.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qm::test {

struct DenseSchemaShape {
    int records = 2000;
    int entries = 517;
    int layers = 9;
};

inline std::string denseRecordName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "REC-%04d", i);
    return name;
}

inline void addDenseSchema(const db::Connection& db, const std::string& schema, DenseSchemaShape shape = {}) {
    // The first record of each layer; the entry records make up layer 0.
    std::vector<int> layerStart{0, shape.entries};
    const int perLayer = (shape.records - shape.entries) / (shape.layers - 1);
    for (int l = 2; l < shape.layers; ++l) layerStart.push_back(shape.entries + (l - 1) * perLayer);
    layerStart.push_back(shape.records);
    const auto layerOf = [&](int record) {
        int l = 0;
        while (record >= layerStart[static_cast<std::size_t>(l) + 1]) ++l;
        return l;
    };

    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto draw = [&state](int below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
    };

    db::Transaction batch(db);
    for (int i = 0; i < shape.entries; ++i) addEntryRecord(db, schema, denseRecordName(i));
    int memberships = 0;
    for (int i = 0; i < shape.records; ++i) {
        const int layer = layerOf(i);
        const int count = i % 5 < 2 ? 4 : 3;
        std::string list;
        for (int m = 0; m < count; ++m) {
            const bool back = layer + 1 == shape.layers || (memberships + m) % 10 == 9;
            // Back: any record of an earlier layer (or of the first two).
            const int from = back ? layerStart[1] : layerStart[static_cast<std::size_t>(layer) + 1];
            const int to = back ? std::max(layerStart[static_cast<std::size_t>(layer)], layerStart[2])
                                : layerStart[static_cast<std::size_t>(layer) + 2];
            const std::string member = denseRecordName(from + draw(to - from));
            if (list.find(member) != std::string::npos) continue;
            list += (list.empty() ? "" : ",") + member;
        }
        memberships += count;
        addRecord(db, schema, denseRecordName(i), list);
    }
    batch.commit();
}

}  // namespace qm::test
