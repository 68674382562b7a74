#pragma once
// EXPAND on a tree that can be far too large to show whole: nodes are opened
// in the tree's order (each node before its children) until opening the next
// one would show more rows than the limit; from there on the rest of the
// tree stays collapsed, so no more rows show than the limit allows.

#include <cstdint>
#include <exception>
#include <vector>

namespace qm::browse {

class SchemaTree;

inline constexpr std::int32_t kExpandAllLimit = 50'000;

struct TreeExpansion {
    // The nodes open afterwards, each after its parent; their children are
    // made.
    std::vector<std::int32_t> opened;
    // Nodes after the stop that were open and are closed.
    std::vector<std::int32_t> closed;
    // False when the limit stopped the walk.
    bool complete = true;
    // What stopped the walk when a node's children could not be made.
    std::exception_ptr failure;
};

// Opens the branch of `from`, or the whole tree when from is kNone.
TreeExpansion expandInOrder(SchemaTree& tree, std::int32_t from, std::int32_t shownLimit = kExpandAllLimit);

}  // namespace qm::browse
