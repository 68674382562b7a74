#pragma once
// The window side of a conversion for tests, and a sink that records what
// passes through it. Both write into one list of events, so a test sees the
// statements, the status lines and the commands in the order they came.

#include "ScriptedUi.h"
#include "sql/ConversionWindow.h"
#include "sql/StatementSink.h"

#include <functional>
#include <string>
#include <vector>

namespace qm::test {

using Events = std::vector<std::string>;

class FakeWindow : public sql::ConversionWindow {
public:
    explicit FakeWindow(Events& events) : events_(events) {}

    UiPort& ui() override { return ui_; }
    std::string chosenDataSource() const override { return dataSource; }
    std::string databaseNameText() const override { return databaseName; }
    void setStatus(const std::string& text) override;
    void disconnect() override;
    void connect() override;
    void logFailure(const std::string& procedure, const std::string& description, std::int32_t number) override;

    ScriptedUi ui_;
    std::string dataSource, databaseName;
    std::string status;
    // "procedure number description" of every failure written to the error log.
    std::vector<std::string> logged;
    std::function<void()> onDisconnect, onConnect;

private:
    Events& events_;
};

// Records "open NAME" and every statement, then passes them on.
class RecordingSink : public sql::StatementSink {
public:
    RecordingSink(sql::StatementSink& target, Events& events) : target_(target), events_(events) {}
    bool connected() const override { return target_.connected(); }
    void open(const std::string& dataSource) override;
    void send(const std::string& statement) override;

private:
    sql::StatementSink& target_;
    Events& events_;
};

}  // namespace qm::test
