#pragma once
// Copies a node of one schema tree with its descendants into another tree:
// same keys, texts and kinds, siblings in their order. What the source has
// not made yet is not made for the copy either: the copied nodes keep their
// records and make their children in the target when they are wanted there.
// Every copied node whose children were copied is expanded, and the copy's
// root shows its children.

#include "browse/model/SchemaTree.h"

#include <cstdint>

namespace qm::browse {

// The copy goes under targetParent, or becomes a root when that is kNone.
// False when a key of the branch is already in the target: the target then
// holds exactly what it held before.
bool CopyTreeBranch(const SchemaTree& source, std::int32_t node, SchemaTree& target, std::int32_t targetParent);

}  // namespace qm::browse
