#pragma once
// Counted progress on a progress bar: a reset with the number of steps, then
// one step per unit of work, writing the percentage as the bar's text. The
// running count lives in the bar's Tag.

#include <cstdint>
#include <string>

namespace qm {

// The parts of a progress bar that counted progress uses.
class CountedBar {
public:
    virtual ~CountedBar() = default;
    virtual void setMin(std::int32_t value) = 0;
    virtual void setMax(std::int32_t value) = 0;
    virtual void setValue(std::int32_t value) = 0;
    virtual std::int32_t Max() const = 0;
    virtual std::int32_t Value() const = 0;
    virtual double Percent() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual std::string Tag() const = 0;
    virtual void setTag(const std::string& tag) = 0;
};

// The progress window's bar: failures (a step before any reset, a count
// beyond 32 bits) reach the caller as std::runtime_error.
void BResetprogressbar(CountedBar& bar, std::int32_t steps);
void BStepprogressbar(CountedBar& bar, std::int32_t step, const std::string& caption);

// The tree window's bar: the same, but a failure ends the call quietly.
void ResetProgress(CountedBar& bar, std::int32_t steps) noexcept;
void StepProgress(CountedBar& bar, std::int32_t step) noexcept;

// The percentage as a whole number, halves going to the even neighbour.
std::string percentText(double percent);

}  // namespace qm
