#pragma once
// What the logic asks of the user: message boxes, questions and input boxes.
// Windows implement it with real dialogs; tests with a scripted fake.

#include <optional>
#include <string>

namespace qm {

inline constexpr const char* kAppTitle = "Quillmap";

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageBox {
    std::string text;
    std::string title = kAppTitle;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // The button that Enter presses; the first one when none is named.
    std::optional<Answer> defaultButton = std::nullopt;

    // The classic numeric style: buttons in the low bits (0 OK, 1 OK/Cancel,
    // 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel) plus an
    // icon (16 critical, 32 question, 48 exclamation, 64 information).
    static MessageBox fromStyle(std::string text, std::string title, int style);
};

class UiPort {
public:
    virtual ~UiPort() = default;
    // Shows a modal box and returns the button the user chose.
    virtual Answer show(const MessageBox& box) = 0;
    // Asks for a line of text; nullopt when the user cancels.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;

    void inform(const std::string& text, const std::string& title = kAppTitle) {
        show(MessageBox{text, title, Buttons::Ok, Icon::None});
    }
};

}  // namespace qm
