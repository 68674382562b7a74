/*
 * Runs body and catches anything it throws. After a failure it describes the error, runs release,
 * then writes the log line and shows the box with the handler's name.
 */
#include "core/GuardedHandler.h"

#include "core/ErrorInfo.h"
#include "core/LogBook.h"

#include <string>

namespace qm {

bool runGuarded(const LogBook& log, UiPort& ui, const char* module, const char* handler,
                const std::function<void()>& body, const std::function<void()>& release) {
    try {
        body();
        return true;
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        if (release) {
            try {
                release();
            } catch (...) {
                // Giving back a hold must not hide the failure being reported.
            }
        }
        // For a failure that is not an engine error the box ends "Error Number: 0".
        const std::string box = std::string("The following error has occured in ") + handler + ": \r\n\r\n" +
                                error.description + "\r\n\r\nError Number: " + std::to_string(error.number);
        log.WriteToErrorLog(module, handler, error.description, error.number, true, box, 0, ui);
        return false;
    }
}

}  // namespace qm
