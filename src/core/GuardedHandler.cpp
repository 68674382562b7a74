#include "core/GuardedHandler.h"

#include "core/ErrorInfo.h"
#include "core/LogBook.h"

namespace qm {

void runGuarded(const LogBook& log, UiPort& ui, const char* module, const char* handler,
                const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        log.WriteToErrorLog(module, handler, error.description, error.number, false, "", 0, ui);
    }
}

}  // namespace qm
