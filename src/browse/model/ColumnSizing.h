#pragma once
// Column widths of the browse grids: each column as wide as its widest text
// (the header included) plus the column's margin, in twips.

#include "browse/model/TextGrid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::browse {

struct ColumnSizing {
    // Measure the text without the blanks at its ends.
    bool trimmed = true;
    std::int32_t margin = 500;
    // A different margin for one column (-1: none).
    std::int32_t specialColumn = -1;
    std::int32_t specialMargin = 0;

    std::int32_t marginOf(std::int32_t col) const { return col == specialColumn ? specialMargin : margin; }
};

// The schema and record lists.
inline constexpr ColumnSizing kListSizing{true, 3500};
// "ITEM|VALUE" of the list window.
inline constexpr ColumnSizing kListDetailsSizing{false, 3000, 0, 200};
// "RECORD ITEM|RECORD VALUE" of the isolation window.
inline constexpr ColumnSizing kIsolationDetailsSizing{false, 500};
// The layout grids: room for the occurrence count.
inline constexpr ColumnSizing kLayoutSizing{true, 500, 5, 5000};

// measureTwips gives a text's width in the window's font.
std::vector<std::int32_t> columnWidths(const TextGrid& grid, const ColumnSizing& sizing,
                                       const std::function<double(const std::string&)>& measureTwips);

}  // namespace qm::browse
