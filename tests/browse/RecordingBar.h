#pragma once
// A progress bar for tests: keeps its values and the history of its value.

#include "core/CountedProgress.h"

#include <string>
#include <vector>

namespace qm::test {

class RecordingBar : public CountedBar {
public:
    std::int32_t min = 0, max = 0, value = 0;
    std::string text, tag;
    std::vector<std::string> values;  // "value/max" after every change of value

    void setMin(std::int32_t v) override { min = v; }
    void setMax(std::int32_t v) override { max = v; }
    void setValue(std::int32_t v) override {
        value = v;
        values.push_back(std::to_string(v) + "/" + std::to_string(max));
    }
    std::int32_t Max() const override { return max; }
    std::int32_t Value() const override { return value; }
    double Percent() const override { return max == min ? 0 : 100.0 * (value - min) / (max - min); }
    void setText(const std::string& t) override { text = t; }
    std::string Tag() const override { return tag; }
    void setTag(const std::string& t) override { tag = t; }
};

}  // namespace qm::test
