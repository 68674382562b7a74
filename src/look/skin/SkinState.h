#pragma once
// The look works on the program's shared skin values.

#include "core/SkinState.h"

namespace qm::look {
using qm::SkinState;
}  // namespace qm::look
