#pragma once
// A window that may refuse to close, such as one holding unsaved changes.
// Leaving the program asks every such window before it closes any, so one
// refusal keeps every window open.

namespace qm {

class ClosingConsent {
public:
    virtual ~ClosingConsent() = default;
    // Asks the user when needed; true when the window may close. A window
    // that has agreed closes afterwards without asking again.
    virtual bool agreeToClose() = 0;
    // Another window refused: the agreement lapses and the window's next
    // close asks again.
    virtual void stayOpen() = 0;
};

}  // namespace qm
