#pragma once
// The description and number of a caught failure, for log lines and boxes.

#include <exception>
#include <string>

namespace qm {

struct ErrorInfo {
    std::string description;
    int number = 0;
};

// Describes the exception in flight (call inside a catch block).
ErrorInfo currentErrorInfo();

}  // namespace qm
