#pragma once
// A grid of text cells as the browse grids hold them: row 0 is the header
// row, made from a format string of titles between "|". Adding a row appends
// one empty row; a write outside the grid is dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::browse {

class TextGrid {
public:
    // Empties every cell, the header row included; the shape stays.
    void clear();
    // Header titles from "A|B|C"; the column count becomes their number.
    void setFormat(std::string_view format);
    void setRows(std::int32_t rows);
    void setCols(std::int32_t cols);
    void addRow() { setRows(rows() + 1); }

    std::int32_t rows() const { return static_cast<std::int32_t>(cells_.size()); }
    std::int32_t cols() const { return cols_; }
    const std::string& text(std::int32_t row, std::int32_t col) const;
    // False, writing nothing, when the cell lies outside the grid.
    bool setText(std::int32_t row, std::int32_t col, std::string text);

private:
    std::vector<std::vector<std::string>> cells_ = std::vector<std::vector<std::string>>(2, std::vector<std::string>(1));
    std::int32_t cols_ = 1;
};

}  // namespace qm::browse
