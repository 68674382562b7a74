/*
 * Plays the user for tests. show calls whileShown when it is set, records the box, then returns
 * the next planned answer in order. input records the prompt and returns the next planned text.
 * With no plan left, a box with only an Ok button answers Ok, and anything else throws
 * std::logic_error.
 */
#include "ScriptedUi.h"

#include <stdexcept>

namespace qm::test {

Answer ScriptedUi::show(const MessageBox& box) {
    if (whileShown) whileShown(box);
    boxes_.push_back(box);
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (box.buttons == Buttons::Ok) return Answer::Ok;
    throw std::logic_error("unplanned question: " + box.text);
}

std::optional<std::string> ScriptedUi::input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) {
    prompts_.push_back({prompt, title, defaultText});
    if (inputs_.empty()) throw std::logic_error("unplanned input box: " + prompt);
    auto text = inputs_.front();
    inputs_.pop_front();
    return text;
}

std::vector<std::string> ScriptedUi::texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes_) out.push_back(b.text);
    return out;
}

}  // namespace qm::test
