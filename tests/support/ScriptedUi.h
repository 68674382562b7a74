#pragma once
// A UiPort for tests: records every box and input prompt, and answers from a
// script. A question with more than one button and no planned answer fails
// the test, so no unexpected question goes unnoticed.

#include "core/UiPort.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

class ScriptedUi : public UiPort {
public:
    struct Input {
        std::string prompt, title, defaultText;
    };

    void planAnswer(Answer answer) { answers_.push_back(answer); }
    void planInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

    Answer show(const MessageBox& box) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;

    const std::vector<MessageBox>& boxes() const { return boxes_; }
    const std::vector<Input>& prompts() const { return prompts_; }
    std::vector<std::string> texts() const;
    bool allAnswersUsed() const { return answers_.empty() && inputs_.empty(); }

    // A look at the windows while a box is up (a real box turns the event loop meanwhile).
    std::function<void(const MessageBox&)> whileShown;

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> inputs_;
    std::vector<MessageBox> boxes_;
    std::vector<Input> prompts_;
};

}  // namespace qm::test
