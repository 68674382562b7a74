/*
 * Counted progress keeps its running count as text in the bar's Tag. Each step parses that text,
 * adds the step in 64 bits, range-checks the result, and writes it back to both Tag and Value. The
 * B-named pair lets failures throw to the caller, while the other pair swallows them.
 */
#include "core/CountedProgress.h"

#include "core/TextUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qm {

namespace {

// The trimmed Tag must parse whole: "" or "12a" throws. Summing in 64 bits catches overflow, so
// Tag "2147483647" plus 1 throws and leaves Tag unchanged.
std::int32_t advance(CountedBar& bar, std::int32_t step) {
    const std::string tag = trimBlanks(bar.Tag());
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), count);
    if (tag.empty() || error != std::errc() || end != tag.data() + tag.size())
        throw std::runtime_error("Type mismatch: the progress count \"" + tag + "\" is not a number");
    count += step;
    if (count > std::numeric_limits<std::int32_t>::max() || count < std::numeric_limits<std::int32_t>::min())
        throw std::runtime_error("Overflow: the progress count is out of range");
    bar.setTag(std::to_string(count));
    bar.setValue(static_cast<std::int32_t>(count));
    return static_cast<std::int32_t>(count);
}

void reset(CountedBar& bar, std::int32_t steps) {
    // Tag is set to "0" so the next advance has a number to parse.
    bar.setTag("0");
    bar.setMin(0);
    bar.setValue(0);
    bar.setMax(steps);
}

}  // namespace

// nearbyint under the default rounding mode sends halves to the even neighbour: 12.5 gives "12",
// and 13.5 gives "14".
std::string percentText(double percent) { return std::to_string(static_cast<long long>(std::nearbyint(percent))); }

void BResetprogressbar(CountedBar& bar, std::int32_t steps) { reset(bar, steps); }

void BStepprogressbar(CountedBar& bar, std::int32_t step, const std::string& caption) {
    advance(bar, step);
    // Once Value reaches Max, the text is no longer rewritten.
    if (bar.Value() < bar.Max()) bar.setText(percentText(bar.Percent()) + "% Complete. Loading " + caption);
}

void ResetProgress(CountedBar& bar, std::int32_t steps) noexcept {
    try {
        reset(bar, steps);
    } catch (...) {
    }
}

void StepProgress(CountedBar& bar, std::int32_t step) noexcept {
    try {
        advance(bar, step);
        if (bar.Value() < bar.Max()) bar.setText(percentText(bar.Percent()) + "% ");
    } catch (...) {
        // The tree window's progress never stops the work it reports on.
    }
}

}  // namespace qm
