#pragma once
// A computation that cannot be broken off (a call into a library that has no
// way to be interrupted) run in a child process, so that a stop can abandon
// it at once: the child is killed and reaped, and nothing of it is left.
//
// The child is a copy of this process made by fork(), holding only the
// calling thread. The computation may read whatever that thread can reach,
// but must not wait for anything another thread could have held at the
// moment of the copy: it loads no library, starts no thread, takes no lock
// of the program's and throws nothing.

#include "draw/layout/LayoutWatch.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm::draw {

using ChildComputation = std::function<std::optional<std::vector<double>>()>;

// How long a child may work before it is taken for hung. The largest page
// handed to a child is placed in seconds, so this is far beyond any real run.
inline constexpr std::chrono::milliseconds kChildComputationLimit = std::chrono::minutes(10);

// The numbers `compute` gave in the child; nullopt when it gave none or the
// child died. Checks the watch for a stop every few milliseconds meanwhile:
// on a stop the child is ended and LayoutStopped thrown. A child still at
// work after `limit` is ended and DrawError thrown, saying so. When no child
// can be made, `compute` runs on this thread instead.
std::optional<std::vector<double>> computeInChildProcess(const ChildComputation& compute, const LayoutWatch& watch,
                                                         std::chrono::milliseconds limit = kChildComputationLimit);

}  // namespace qm::draw
