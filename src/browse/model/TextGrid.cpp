/*
 * Holds the cells as rows of strings, every row kept cols_ wide, starting as two rows of one
 * column. Reads outside the grid return a shared empty string and writes outside it return false,
 * so callers never index past the cells.
 */
#include "browse/model/TextGrid.h"

namespace qm::browse {

namespace {
// Returned by reference for reads outside the grid, so it lives as long as the program.
const std::string kEmpty;
}

void TextGrid::clear() {
    for (auto& row : cells_)
        for (auto& cell : row) cell.clear();
}

void TextGrid::setFormat(std::string_view format) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = format.find('|', start);
        // "A||B" gives the titles A, an empty one and B; an empty format gives one empty title,
        // and a trailing "|" adds an empty last one.
        titles.emplace_back(format.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // Resized first so row 0 has a cell for every title; other rows keep their text in the columns
    // that remain.
    setCols(static_cast<std::int32_t>(titles.size()));
    for (std::int32_t c = 0; c < cols_; ++c) cells_[0][static_cast<std::size_t>(c)] = titles[static_cast<std::size_t>(c)];
}

void TextGrid::setRows(std::int32_t rows) {
    // Fewer than one row clamps to one, keeping the header row; new rows are cols_ wide and
    // shrinking drops the last rows.
    cells_.resize(static_cast<std::size_t>(rows < 1 ? 1 : rows), std::vector<std::string>(static_cast<std::size_t>(cols_)));
}

void TextGrid::setCols(std::int32_t cols) {
    cols_ = cols < 1 ? 1 : cols;
    for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols_));
}

const std::string& TextGrid::text(std::int32_t row, std::int32_t col) const {
    if (row < 0 || row >= rows() || col < 0 || col >= cols_) return kEmpty;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool TextGrid::setText(std::int32_t row, std::int32_t col, std::string text) {
    if (row < 0 || row >= rows() || col < 0 || col >= cols_) return false;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
    return true;
}

}  // namespace qm::browse
