#pragma once
// Which links of a graph lie on cycles. A set between two records that no
// chain of sets leads back from can always run from its owner down to its
// member; only a set on a cycle (an owner that is, through other sets, a
// member of its own member) may have to run up.

#include "draw/layout/LayoutGraph.h"

#include <vector>

namespace qm::draw {

// Each node's group of the nodes it shares cycles with (its strongly
// connected component, following links from owner to member), numbered so
// that every link between two groups runs from a lower number to a higher:
// owners' groups first. A link lies on a cycle when its two ends share a group.
std::vector<int> cycleGroups(const LayoutGraph& graph);

}  // namespace qm::draw
