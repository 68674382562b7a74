#pragma once
// Runs a window's handler so that a failure it does not catch itself is
// written to the error log and shown, and the window stays usable.

#include <functional>

namespace qm {

class LogBook;
class UiPort;


void runGuarded(const LogBook& log, UiPort& ui, const char* module, const char* handler,
                const std::function<void()>& body);

}  // namespace qm
