#pragma once
// An IDMS schema report loaded once per extraction run: its lines (split at
// CR LF, LF and a lone CR) and the lines of each kind the passes look up,
// filed by marker so that no step rescans the report from the top.

#include "core/ReportFileCheck.h"
#include "extract/MarkerIndex.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::extract {

// The lines of a text, split at CR LF, LF and a lone CR.
std::vector<std::string_view> splitReportLines(std::string_view text);

class SchemaReport {
public:
    // nullopt when the file cannot be read.
    static std::optional<SchemaReport> load(const std::filesystem::path& path, const YieldHook& yield = {});
    explicit SchemaReport(std::string text, const YieldHook& yield = {});

    SchemaReport(SchemaReport&&) = default;
    SchemaReport& operator=(SchemaReport&&) = default;
    SchemaReport(const SchemaReport&) = delete;
    SchemaReport& operator=(const SchemaReport&) = delete;

    std::size_t size() const { return lines_.size(); }
    std::size_t bytes() const { return text_->size(); }
    std::string_view line(std::size_t index) const { return lines_[index]; }
    const std::vector<std::string_view>& lines() const { return lines_; }

    // Lines that may hold the record-name marker followed by name.
    const std::vector<std::size_t>& recordNameCandidates(std::string_view name) const {
        return recordNames_.candidates(name);
    }
    // Set-block lines that may begin with the set name.
    const std::vector<std::size_t>& setBlockCandidates(std::string_view set) const {
        return setBlockNames_.candidates(set);
    }
    // Lines that may hold the member marker followed by name.
    const std::vector<std::size_t>& memberCandidates(std::string_view name) const {
        return members_.candidates(name);
    }
    // Lines that may be set-control lines of the index set.
    const std::vector<std::size_t>& setControlCandidates(std::string_view indexSet) const {
        return setControls_.candidates(indexSet);
    }

    // The set block that begins at line `start`: up to the next set-block line
    // or the end of the report (exclusive).
    std::size_t setBlockEnd(std::size_t start) const;

    // Record-name lines at column 1, in report order, with their names.
    const std::vector<std::pair<std::size_t, std::string>>& columnOneRecordNames() const { return columnOneNames_; }
    // Index-membership lines, in report order.
    const std::vector<std::size_t>& indexMembershipLines() const { return indexMemberships_; }

private:
    void fileLines(const YieldHook& yield);

    // Held apart so that the line views survive a move of the report.
    std::unique_ptr<const std::string> text_;
    std::vector<std::string_view> lines_;
    MarkerIndex recordNames_;
    MarkerIndex setBlockNames_;
    MarkerIndex members_;
    MarkerIndex setControls_;
    std::vector<std::size_t> setBlocks_;
    std::vector<std::pair<std::size_t, std::string>> columnOneNames_;
    std::vector<std::size_t> indexMemberships_;
};

}  // namespace qm::extract
