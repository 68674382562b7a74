#pragma once
// Record graphs for the layout tests and benchmark, and the page a drawing
// run would hand to the layout: record shapes piled where they were
// dropped, glued connectors, a background and a title block.

#include "draw/model/Application.h"

#include <string>
#include <utility>
#include <vector>

namespace qm::draw::test {

struct RecordGraph {
    std::string name;
    int records = 0;
    std::vector<std::pair<int, int>> sets;  // owner, member
};

RecordGraph treeGraph();       // ten records, three levels
RecordGraph cycleGraph();      // a cycle, a self-loop and a set drawn twice
RecordGraph oneRecordGraph();
RecordGraph emptyGraph();
// A spanning tree plus seeded extra sets between distinct records.
RecordGraph largeGraph(int records, int sets);

// Records named REC-000, REC-001, ... on the first page of a new drawing.
Page& buildGraphPage(Application& app, const RecordGraph& graph);

}  // namespace qm::draw::test
