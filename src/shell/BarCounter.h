/*
 * Adapts a progress-bar control to the core's counted-bar interface, so the core's progress steps
 * move that control.
 */
#pragma once
// Counted progress on a progress-bar control.

#include "core/CountedProgress.h"

namespace qm::look {
class vbalProgressBar;
}

namespace qm {

class BarCounter : public CountedBar {
public:
    explicit BarCounter(look::vbalProgressBar& bar) : bar_(bar) {}
    void setMin(std::int32_t value) override;
    void setMax(std::int32_t value) override;
    void setValue(std::int32_t value) override;
    std::int32_t Max() const override;
    std::int32_t Value() const override;
    double Percent() const override;
    void setText(const std::string& text) override;
    std::string Tag() const override;
    void setTag(const std::string& tag) override;

private:
    // Held by reference: the control must outlive this counter, since every call goes straight
    // through to it.
    look::vbalProgressBar& bar_;
};

}  // namespace qm
