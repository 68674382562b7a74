/*
 * Fills in the test window and the recording sink. Commands, status lines, opened data sources and
 * statements go into the shared event list before any hook or wrapped sink acts. Failures go only
 * to the window's own log.
 */
#include "FakeWindow.h"

namespace qm::test {

void FakeWindow::setStatus(const std::string& text) {
    status = text;
    events_.push_back("status " + text);
}

void FakeWindow::disconnect() {
    events_.push_back("DISCONNECT");
    if (onDisconnect) onDisconnect();
}

void FakeWindow::connect() {
    events_.push_back("CONNECT");
    if (onConnect) onConnect();
}

void FakeWindow::logFailure(const std::string& procedure, const std::string& description, std::int32_t number) {
    logged.push_back(procedure + " " + std::to_string(number) + " " + description);
}

void RecordingSink::open(const std::string& dataSource) {
    events_.push_back("open " + dataSource);
    // Recorded before forwarding, so an open or statement that the wrapped sink refuses by
    // throwing still shows in the events.
    target_.open(dataSource);
}

void RecordingSink::send(const std::string& statement) {
    events_.push_back(statement);
    target_.send(statement);
}

}  // namespace qm::test
