/*
 * Computes one width per grid column in twips: the widest non-empty cell's measured text, trimmed
 * when the sizing says so, plus that column's margin, rounded to the nearest twip.
 */
#include "browse/model/ColumnSizing.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace qm::browse {

std::vector<std::int32_t> columnWidths(const TextGrid& grid, const ColumnSizing& sizing,
                                       const std::function<double(const std::string&)>& measureTwips) {
    std::vector<std::int32_t> widths;
    for (std::int32_t c = 0; c < grid.cols(); ++c) {
        double widest = 0;
        for (std::int32_t r = 0; r < grid.rows(); ++r) {
            const std::string& text = grid.text(r, c);
            if (text.empty()) continue;
            widest = std::max(widest, measureTwips(sizing.trimmed ? trimBlanks(text) : text));
        }
        // Example: widest 1234.6 with margin 500 gives lround(1734.6) = 1735; a column of empty
        // cells gets its margin alone.
        widths.push_back(static_cast<std::int32_t>(std::lround(widest + sizing.marginOf(c))));
    }
    return widths;
}

}  // namespace qm::browse
