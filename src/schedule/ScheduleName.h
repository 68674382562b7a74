#pragma once
// A schedule's name becomes a folder and a file name under batchjobs, so
// only a plain name is accepted: not empty, not "." or "..", and without
// "/", "\" or control characters.

#include <string_view>

namespace qm {

bool isPlainScheduleName(std::string_view name);

}  // namespace qm
