/*
 * Loads a report's text, splits it into line views and, in one pass over those lines, files each
 * line's index in the marker indices and lists that later lookups use. The lines must be split
 * before fileLines runs, because every index stores positions in lines_. Set-block lines are
 * recorded in ascending order, which setBlockEnd's binary search relies on.
 */
#include "extract/SchemaReport.h"

#include "core/TextUtil.h"
#include "extract/ReportLayout.h"

#include <algorithm>
#include <cstring>

namespace qm::extract {

std::optional<SchemaReport> SchemaReport::load(const std::filesystem::path& path, const YieldHook& yield) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    return SchemaReport(std::move(text), yield);
}

namespace {

// Where the next c at or after from lies (the end when none), searched with
// the library's block scan. A position found earlier is kept while it lies
// ahead, so each part of the text is searched once however lines end.
std::size_t nextOf(std::string_view all, char c, std::size_t from, std::size_t& found) {
    // A cached end of text (all.size()) also counts as at or after from, so once no CR or LF
    // remains, that character is never searched for again.
    if (found >= from && found != std::string_view::npos) return found;
    const void* at = std::memchr(all.data() + from, c, all.size() - from);
    found = at ? static_cast<std::size_t>(static_cast<const char*>(at) - all.data()) : all.size();
    return found;
}

}  // namespace

std::vector<std::string_view> splitReportLines(std::string_view all) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t nextCr = std::string_view::npos;
    std::size_t nextLf = std::string_view::npos;
    // The loop stops at the text's end, so a final terminator adds no empty line: "a\n" gives just
    // "a", "a\n\nb" keeps the empty middle line, and an empty text gives no lines.
    while (start < all.size()) {
        // The nearer of the next CR and LF ends the line. For "x\r\ny": CR at 1 and LF at 2 give
        // the line "x", the start moves past both to 3, and "y" then runs to the end.
        const std::size_t i = std::min(nextOf(all, '\r', start, nextCr), nextOf(all, '\n', start, nextLf));
        lines.push_back(all.substr(start, i - start));
        if (i == all.size()) break;
        start = i + (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n' ? 2 : 1);
    }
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
    // upper_bound gives the first set-block line after start: with set blocks at 10, 25 and 40,
    // start 25 ends at 40 and start 40 at size().
    const auto next = std::upper_bound(setBlocks_.begin(), setBlocks_.end(), start);
    return next == setBlocks_.end() ? lines_.size() : *next;
}

}  // namespace qm::extract
