#pragma once
// Finds the next node of a schema tree, in the order of the whole tree
// (each node followed by its children, to any depth), whose text holds a
// needle. Nodes not made yet are walked from their schema's member lists
// without being made, and a branch that holds no such node is passed over
// (told from the member lists, minding the records on the path, where the
// tree stops walking), so a search ends quickly however large the tree is.
// Only the path to the hit is made.

#include <cstdint>
#include <string>

namespace qm::browse {

class SchemaTree;

// The first node after `after` (SchemaTree::kNone: from the top) whose text
// holds needle, exactly and case-sensitively; kNone when there is none.
std::int32_t findNodeText(SchemaTree& tree, std::int32_t after, const std::string& needle);

}  // namespace qm::browse
