#pragma once
// What the conversion needs of the IDMS-to-SQL window.

#include <cstdint>
#include <string>

namespace qm {
class UiPort;
}

namespace qm::sql {

class ConversionWindow {
public:
    virtual ~ConversionWindow() = default;
    virtual UiPort& ui() = 0;
    // The data source chosen in the window's list ("" when none is).
    virtual std::string chosenDataSource() const = 0;
    // The text typed as the new database's name.
    virtual std::string databaseNameText() const = 0;
    // The status line.
    virtual void setStatus(const std::string& text) = 0;
    // The DISCONNECT and CONNECT commands, each reporting its own failures.
    virtual void disconnect() = 0;
    virtual void connect() = 0;
    // Writes a failure the data source reported to the error log.
    virtual void logFailure(const std::string& procedure, const std::string& description,
                            std::int32_t number) = 0;
};

}  // namespace qm::sql
