#pragma once
// A statement sink that keeps what it is sent instead of sending it: for
// showing a conversion's statements and for tests.

#include "sql/StatementSink.h"

#include <string>
#include <vector>

namespace qm::sql {

class CapturingSink : public StatementSink {
public:
    bool connected() const override { return connected_; }
    void open(const std::string& dataSource) override;
    void send(const std::string& statement) override { statements_.push_back(statement); }
    void close() { connected_ = false; }

    const std::vector<std::string>& statements() const { return statements_; }
    // The data sources named to open, in order.
    const std::vector<std::string>& openings() const { return openings_; }

private:
    bool connected_ = false;
    std::vector<std::string> statements_;
    std::vector<std::string> openings_;
};

}  // namespace qm::sql
