#pragma once
// What an extraction run tells the person watching it: a status text and a
// counted bar. The batch job passes NoProgress.

#include <cstdint>
#include <string>

namespace qm::extract {

class ExtractionProgress {
public:
    virtual ~ExtractionProgress() = default;
    virtual void showText(const std::string& text) = 0;
    // Starts the counted bar over with a number of steps.
    virtual void reset(std::int64_t steps) = 0;
    virtual void step() = 0;
};

class NoProgress final : public ExtractionProgress {
public:
    void showText(const std::string&) override {}
    void reset(std::int64_t) override {}
    void step() override {}
};

}  // namespace qm::extract
