#pragma once
// The drawing benchmarks' answers: every box printed on standard error and
// answered No, every input box cancelled.

#include "core/UiPort.h"

#include <iostream>
#include <optional>
#include <string>

namespace qm::bench {

class QuietUi : public UiPort {
public:
    Answer show(const MessageBox& box) override {
        std::cerr << "message: " << box.text << "\n";
        return Answer::No;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace qm::bench
