#pragma once
// Lists of numbers by the cells of a grid over the plane, for finding what
// lies near a place: every cell of the rectangle of cells used so far has the
// number of its list (or none) in one block, which grows to take a cell
// outside it. Looking a cell up is an index into that block; a map of cells
// would hash and chase a node for each of the millions of looks of a large
// page, and take more room for each list.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qm::draw {

class CellLists {
public:
    // The list of cell (x, y), made empty if there was none.
    std::vector<int>& at(long long x, long long y) {
        if (!inside(x, y)) grow(x, y);
        int& list = lists_[index(x, y)];
        if (list < 0) {
            list = static_cast<int>(made_.size());
            made_.emplace_back();
        }
        return made_[static_cast<std::size_t>(list)];
    }
    // The list of cell (x, y); null when it has none.
    const std::vector<int>* find(long long x, long long y) const {
        if (!inside(x, y)) return nullptr;
        const int list = lists_[index(x, y)];
        return list < 0 ? nullptr : &made_[static_cast<std::size_t>(list)];
    }

private:
    bool inside(long long x, long long y) const {
        return x >= left_ && x < left_ + width_ && y >= bottom_ && y < bottom_ + height_;
    }
    std::size_t index(long long x, long long y) const {
        return static_cast<std::size_t>((y - bottom_) * width_ + (x - left_));
    }
    // The span from `start` over `size` cells widened to take `v`, by a
    // quarter more towards it, so that cells taken one by one along a way
    // regrow the block only a few times.
    static void widen(long long& start, long long& size, long long v) {
        if (size == 0) {
            start = v;
            size = 1;
        } else if (v < start) {
            const long long end = start + size;
            start = std::min(v, start - size / 4 - 1);
            size = end - start;
        } else if (v >= start + size) {
            size = std::max(v + 1 - start, size + size / 4 + 1);
        }
    }
    void grow(long long x, long long y) {
        long long left = left_, bottom = bottom_, width = width_, height = height_;
        widen(left, width, x);
        widen(bottom, height, y);
        std::vector<int> lists(static_cast<std::size_t>(width * height), -1);
        for (long long j = 0; j < height_; ++j)
            std::copy_n(lists_.begin() + static_cast<std::ptrdiff_t>(j * width_), width_,
                        lists.begin() + static_cast<std::ptrdiff_t>((bottom_ + j - bottom) * width + (left_ - left)));
        lists_ = std::move(lists);
        left_ = left;
        bottom_ = bottom;
        width_ = width;
        height_ = height;
    }

    long long left_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
    std::vector<int> lists_;               // every cell's list in `made_`, row by row from the bottom; -1 for none
    std::vector<std::vector<int>> made_;   // the cells' lists, in the order they were made
};

}  // namespace qm::draw
