#pragma once
// How two drawings ready to paint differ: page size and name, the items in
// order, their paths (points within a millionth of an inch), text runs and
// styles. For tests that compare a drawing made in memory with its file read back.

#include "draw/render/RenderedDrawing.h"

#include <string>

namespace qm::draw::test {

// The first few differences, one account per item; empty when the drawings are the same.
std::string differences(const RenderedDrawing& made, const RenderedDrawing& read);

}  // namespace qm::draw::test
