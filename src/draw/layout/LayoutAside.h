#pragma once
// A page laid out on a thread of its own while the thread that owns the
// page waits. The page (its document and everything it reaches) is handed
// to the worker for the length of the layout and handed back when it ends:
// one thread at a time owns it, and the caller must not touch it meanwhile.
// The waiting thread is called back every few milliseconds with how far the
// layout is, so a window keeps painting and answering. At most one layout
// runs at a time in the process, since Graphviz keeps global state.

#include "draw/layout/LayoutWatch.h"

#include <cstddef>
#include <functional>

namespace qm::draw {

class Page;

struct LayoutProgress {
    bool begun = false;  // false until the layout tells its first step
    LayoutStage stage = LayoutStage::Placing;
    std::size_t done = 0, total = 0;
};

struct LayoutAsideHooks {
    // Called on the waiting thread, about every 20 ms, until the layout ends.
    std::function<void(const LayoutProgress&)> waiting;
    // Read on the worker: true stops the layout at its next check.
    std::function<bool()> stopRequested;
};

// Lays the page out, fits and centres it (layOutFitAndCentre) on a worker.
// False when the layout was stopped: the page is then half arranged. A
// failure of `waiting` stops the layout, waits for the worker and goes on
// to the caller.
bool layOutAside(Page& page, const LayoutAsideHooks& hooks);

// Other work that takes seconds on a large drawing (its save, the read of
// the saved file), run aside in the same way while the caller calls
// `waiting` about every 20 ms. Whatever `work` touches is handed over as the
// page is for a layout. A failure of `work` goes on to the caller; so does
// one of `waiting`, once `work` has ended.
void workAside(const std::function<void()>& work, const std::function<void()>& waiting);

}  // namespace qm::draw
