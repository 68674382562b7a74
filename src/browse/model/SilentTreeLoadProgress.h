/*
 * Progress for a load that shows nothing: every text setter ignores its argument and
 * windowCountedBar returns null, so the loader skips the window bar's steps. countedBar still
 * keeps its minimum, maximum, value and tag for anything that reads them back.
 */
#pragma once
// A tree load that shows no progress anywhere (the enlarged tree window's):
// the counted bar only keeps its numbers.

#include "browse/model/TreeLoadProgress.h"
#include "core/CountedProgress.h"

namespace qm::browse {

class SilentTreeLoadProgress : public TreeLoadProgress {
public:
    void setStatusText(const std::string&) override {}
    CountedBar& countedBar() override { return bar_; }
    void setWindowStatusText(const std::string&) override {}
    CountedBar* windowCountedBar() override { return nullptr; }
    void setWindowCountedBarVisible(bool) override {}

private:
    class Counter : public CountedBar {
    public:
        void setMin(std::int32_t value) override { min_ = value; }
        void setMax(std::int32_t value) override { max_ = value; }
        void setValue(std::int32_t value) override { value_ = value; }
        std::int32_t Max() const override { return max_; }
        std::int32_t Value() const override { return value_; }
        double Percent() const override {
            // Equal bounds give 0 instead of dividing by zero; otherwise min 0, max 8 and value 2
            // give 25.
            return max_ == min_ ? 0.0 : 100.0 * (value_ - min_) / static_cast<double>(max_ - min_);
        }
        void setText(const std::string&) override {}
        std::string Tag() const override { return tag_; }
        void setTag(const std::string& tag) override { tag_ = tag; }

    private:
        std::int32_t min_ = 0, max_ = 0, value_ = 0;
        std::string tag_ = "0";
    };
    Counter bar_;
};

}  // namespace qm::browse
