#pragma once
// Runs a command, button, timer or tree handler so that a failure it does
// not catch itself is written to the error log and shown in the "Error..."
// box with the handler's name, and the program goes on.

#include <functional>

namespace qm {

class LogBook;
class UiPort;

// release, when given, runs after a failure and before the box is shown: it
// gives back what the handler held outside its own scopes (bars shown, a busy
// state). Scoped holds are already released by then. False when body failed.
bool runGuarded(const LogBook& log, UiPort& ui, const char* module, const char* handler,
                const std::function<void()>& body, const std::function<void()>& release = {});

}  // namespace qm
