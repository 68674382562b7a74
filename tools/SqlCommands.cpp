// qm-tool sql and dsns: conversion statements and ODBC data sources.

#include "ToolCommands.h"

#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "core/UiPort.h"
#include "sql/CapturingSink.h"
#include "sql/ConversionWindow.h"
#include "sql/DataSourceList.h"
#include "sql/SqlConversion.h"

#include <iostream>
#include <optional>

namespace qm::tools {

namespace {

// Message boxes go to the error stream; input boxes are cancelled.
class ConsoleUi : public qm::UiPort {
public:
    // Every message box is answered Ok and remembered, so that sqlCommand can turn any message
    // into its exit code.
    qm::Answer show(const qm::MessageBox& box) override {
        std::cerr << box.text << "\n";
        shown = true;
        return qm::Answer::Ok;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool shown = false;
};

// The window side of a conversion that only collects its statements.
class CollectingWindow : public qm::sql::ConversionWindow {
public:
    // The sink is held by reference and must outlive the window; in sqlCommand both live in the
    // same scope.
    CollectingWindow(qm::sql::CapturingSink& sink, std::string database)
        : sink_(sink), database_(std::move(database)) {}
    qm::UiPort& ui() override { return ui_; }
    // No data source is ever chosen, since the statements are only collected.
    std::string chosenDataSource() const override { return {}; }
    std::string databaseNameText() const override { return database_; }
    void setStatus(const std::string&) override {}
    // Disconnecting closes the sink, the one place the conversion's end reaches it.
    void disconnect() override { sink_.close(); }
    void connect() override {}
    // The statements are only collected: nothing is sent that could fail.
    void logFailure(const std::string&, const std::string&, std::int32_t) override {}
    bool messageShown() const { return ui_.shown; }

private:
    ConsoleUi ui_;
    qm::sql::CapturingSink& sink_;
    std::string database_;
};

}  // namespace

// Takes the program folder, the schema name and the database name shown to the conversion. Every
// collected statement is printed, even when a message box was shown, and such a message still
// makes the exit code 1.
int sqlCommand(const std::vector<std::string>& args) {
    if (args.size() != 3) return usage();
    const qm::db::Connection connection = qm::openSchemaDatabase(qm::ProgramFolder(args[0]));
    qm::sql::CapturingSink sink;
    CollectingWindow window(sink, args[2]);
    qm::sql::SqlConversion(connection, sink, window).ConvertSchemaToSql(args[1]);
    for (const auto& statement : sink.statements()) std::cout << statement << "\n";
    return window.messageShown() ? 1 : 0;
}

int dsnsCommand(const std::vector<std::string>& args) {
    if (args.size() > 1) return usage();
    try {
        // With no argument an empty text is passed to listDataSources; each name it returns goes
        // on its own line.
        for (const auto& name : qm::sql::listDataSources(args.empty() ? std::string() : args[0]))
            std::cout << name << "\n";
    } catch (const qm::sql::DataSourceListError& e) {
        // A listing error prints its number and description and ends with exit code 1; names
        // printed before the throw stay printed.
        std::cerr << "qm-tool: " << e.number() << " " << e.description() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace qm::tools
