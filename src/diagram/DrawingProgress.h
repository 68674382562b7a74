#pragma once
// How a drawing run shows its progress in the schema tree window: the
// status text, the two bars shown or hidden, the counted bar of entry
// records done, and the page's layout with a count of its own.

#include "draw/layout/LayoutAside.h"

#include <cstdint>
#include <string>

namespace qm::draw {

class DrawingProgress {
public:
    virtual ~DrawingProgress() = default;
    virtual void statusText(const std::string& text) = 0;
    virtual void showBars(bool visible) = 0;
    virtual void ResetProgress(std::int32_t count) = 0;
    virtual void StepProgress(std::int32_t step) = 0;
    // The layout's stage ("Laying out" / "Routing") and count, while it runs.
    virtual void layoutStep(const LayoutProgress& now) = 0;
};

}  // namespace qm::draw
