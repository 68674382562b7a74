#pragma once
// What a page's layout tells while it runs, and how it is asked to stop.
// Both are called on the thread that lays the page out, which need not be
// the thread that made the page: they must be safe to call from any thread.

#include <cstddef>
#include <functional>

namespace qm::draw {

// Placing: placements of the shapes tried; Routing: connectors routed.
enum class LayoutStage { Placing, Routing };

// Thrown by a layout that was asked to stop; the page is then left half
// arranged and is not to be kept. Not a std::exception, so that the steps
// that pass over a failing step do not pass over a stop.
struct LayoutStopped {};

struct LayoutWatch {
    // `done` of `total` units of the stage.
    std::function<void(LayoutStage stage, std::size_t done, std::size_t total)> progress;
    // True once the layout is to end at its next check.
    std::function<bool()> stopRequested;

    // Tells how far the stage is, then checks for a stop.
    void step(LayoutStage stage, std::size_t done, std::size_t total) const {
        if (progress) progress(stage, done, total);
        checkStop();
    }
    // Throws LayoutStopped when a stop was asked for.
    void checkStop() const {
        if (stopRequested && stopRequested()) throw LayoutStopped{};
    }
};

}  // namespace qm::draw
