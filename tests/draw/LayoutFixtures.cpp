/*
 * Builds the record graphs the layout tests run on and turns one into a flowchart page. Each graph
 * is a record count plus owner and member index pairs. buildGraphPage drops one shape per record,
 * glues one connector per pair, then dresses the page.
 */
#include "LayoutFixtures.h"

#include "SampleDrawing.h"

#include "draw/model/BuiltInLibrary.h"

#include <cstdio>

namespace qm::draw::test {

RecordGraph treeGraph() {
    return {"tree", 10, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 6}, {3, 7}, {3, 8}, {8, 9}}};
}

// Holds the self-loop {2, 2} and the pair {0, 1} twice.
RecordGraph cycleGraph() { return {"cycle", 4, {{0, 1}, {1, 2}, {2, 0}, {2, 2}, {0, 1}, {2, 3}}}; }

RecordGraph oneRecordGraph() { return {"one", 1, {}}; }

RecordGraph emptyGraph() { return {"empty", 0, {}}; }

RecordGraph largeGraph(int records, int sets) {
    RecordGraph g{"large", records, {}};
    // Record i gets owner (i - 1) / 2, so record 5 hangs under 2; stops early when fewer sets are
    // asked for.
    for (int i = 1; i < records && static_cast<int>(g.sets.size()) < sets; ++i) g.sets.push_back({(i - 1) / 2, i});
    // Fixed seed, so every call yields the same extra sets.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(records));
    };
    while (static_cast<int>(g.sets.size()) < sets) {
        int a = next(), b = next();
        // Self-loops are skipped, but a pair drawn again is kept.
        if (a != b) g.sets.push_back({a, b});
    }
    return g;
}

Page& buildGraphPage(Application& app, const RecordGraph& graph) {
    app.setAlertResponse(1);
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);
    std::vector<Shape*> records;
    // Record i lands at x = 1 + (i % 8) * 0.25, y = 9 - (i / 8) * 0.25, so record 9 sits at (1.25,
    // 8.75).
    for (int i = 0; i < graph.records; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "REC-%03d", i);
        // Dropped close together, as a drawing run leaves them before the layout.
        records.push_back(&dropRecord(page, name, "AREA", 1 + (i % 8) * 0.25, 9 - (i / 8) * 0.25));
    }
    for (auto [owner, member] : graph.sets) {
        // Owner and member index into records, so each must be below graph.records.
        Shape& c = glueConnector(page, *records[owner], *records[member]);
        c.setText("SET-" + std::to_string(owner) + "-" + std::to_string(member));
    }
    dressPage(page, graph.name);
    return page;
}

}  // namespace qm::draw::test
