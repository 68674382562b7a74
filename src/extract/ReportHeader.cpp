/*
 * Reads the schema name, release, version and date from a report's first lines, each from the
 * first line that yields a nonempty one.
 */
#include "extract/ReportHeader.h"

#include "core/TextUtil.h"
#include "extract/ReportLayout.h"

#include <algorithm>

namespace qm::extract {

namespace {

constexpr std::string_view kRelease = "IDMSRPTS";
constexpr std::string_view kSchema = "SCHEMA=";
constexpr std::string_view kVersion = "VERSION=";

// find_first_of gives npos when no stop character occurs, and min then keeps the whole text.
std::string_view cutBefore(std::string_view text, std::string_view stops) {
    return text.substr(0, std::min(text.size(), text.find_first_of(stops)));
}

}  // namespace

ReportHeader readReportHeader(const std::vector<std::string_view>& lines) {
    std::string release, date, name, version;
    const std::size_t count = std::min(lines.size(), kHeaderLines);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = lines[i];
        if (release.empty())
            if (const std::size_t p = markerColumn(line, kRelease))
                release = window(line, static_cast<long>(p + 9), 17);
        // The date is nine columns starting three before the first slash: a slash at column 12
        // gives columns 9-17.
        if (date.empty())
            if (const std::size_t p = markerColumn(line, "/"))
                date = window(line, static_cast<long>(p) - 3, 9);
        if (name.empty()) {
            if (const std::size_t p = markerColumn(line, kSchema)) {
                std::string_view cut = window(line, static_cast<long>(p + 7), 17);
                // The name ends at VERSION=, a comma or a blank, whichever comes first within its
                // seventeen columns.
                cut = cut.substr(0, std::min(cut.size(), cut.find(kVersion)));
                name = cutBefore(cutBefore(cut, ","), " ");
                // The version may stand anywhere after the name, not only
                // inside the name's seventeen columns.
                const auto v = line.find(kVersion, p - 1 + kSchema.size());
                if (v != std::string_view::npos)
                    version = trimBlanks(cutBefore(line.substr(v + kVersion.size(), 5), " ,"));
            }
        }
    }
    return ReportHeader{trimBlanks(name), trimBlanks(release), trimBlanks(version), trimBlanks(date)};
}

}  // namespace qm::extract
