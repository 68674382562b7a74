#include "extract/SchemaReport.h"

#include "core/TextUtil.h"
#include "extract/ReportLayout.h"

#include <algorithm>

namespace qm::extract {

std::optional<SchemaReport> SchemaReport::load(const std::filesystem::path& path, const YieldHook& yield) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    return SchemaReport(std::move(text), yield);
}

std::vector<std::string_view> splitReportLines(std::string_view all) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n') continue;
        lines.push_back(all.substr(start, i - start));
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < all.size()) lines.push_back(all.substr(start));
    return lines;
}

SchemaReport::SchemaReport(std::string text, const YieldHook& yield)
    : text_(std::make_unique<const std::string>(std::move(text))),
      recordNames_(marker::kRecordName, MarkerIndex::Where::Anywhere),
      setBlockNames_(marker::kSetBlock, MarkerIndex::Where::AtColumnOne),
      members_(marker::kMember, MarkerIndex::Where::Anywhere),
      setControls_(marker::kSetControl, MarkerIndex::Where::Anywhere) {
    lines_ = splitReportLines(*text_);
    fileLines(yield);
}

void SchemaReport::fileLines(const YieldHook& yield) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (yield) yield();
        const std::string_view line = lines_[i];
        recordNames_.add(i, line);
        members_.add(i, line);
        setControls_.add(i, line);
        if (line.starts_with(marker::kSetBlock)) {
            setBlocks_.push_back(i);
            setBlockNames_.add(i, line);
        }
        if (auto name = columnOneRecordName(line)) columnOneNames_.emplace_back(i, std::move(*name));
        if (indexMembershipName(line)) indexMemberships_.push_back(i);
    }
}

std::size_t SchemaReport::setBlockEnd(std::size_t start) const {
    const auto next = std::upper_bound(setBlocks_.begin(), setBlocks_.end(), start);
    return next == setBlocks_.end() ? lines_.size() : *next;
}

}  // namespace qm::extract
