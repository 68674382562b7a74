/*
 * Records each data source named to open and marks the sink connected until close.
 */
#include "sql/CapturingSink.h"

namespace qm::sql {

void CapturingSink::open(const std::string& dataSource) {
    openings_.push_back(dataSource);
    connected_ = true;
}

}  // namespace qm::sql
