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
    // The program ends with nobody to ask (a signal): the window's next close
    // goes through without a question, and what it holds unsaved is dropped.
    virtual void agreeWithoutAsking() = 0;
};

}  // namespace qm
