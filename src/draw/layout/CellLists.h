#pragma once
// Lists of numbers by the cells of a grid over the plane, for finding what
// lies near a place. Cells are grouped in square tiles; a block over the
// rectangle of tiles used so far, which grows to take a tile outside it,
// gives each tile's cells (or none), and each cell the number of its list
// (or none). Looking a cell up is two indexes; a map of cells would hash and
// chase a node for each of the millions of looks of a large page, and take
// more room for each list. Tiles keep the room small on a large page whose
// lists lie far apart.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qm::draw {

class CellLists {
public:
    // The list of cell (x, y), made empty if there was none.
    std::vector<int>& at(long long x, long long y) {
        const long long tx = x >> kTileBits, ty = y >> kTileBits;
        if (!inside(tx, ty)) grow(tx, ty);
        int& tile = tiles_[index(tx, ty)];
        if (tile < 0) {
            tile = static_cast<int>(lists_.size() / kTileCells);
            lists_.resize(lists_.size() + kTileCells, -1);
        }
        int& list = lists_[static_cast<std::size_t>(tile) * kTileCells + within(x, y)];
        if (list < 0) {
            list = static_cast<int>(made_.size());
            made_.emplace_back();
        }
        return made_[static_cast<std::size_t>(list)];
    }
    // The list of cell (x, y); null when it has none.
    const std::vector<int>* find(long long x, long long y) const {
        const long long tx = x >> kTileBits, ty = y >> kTileBits;
        if (!inside(tx, ty)) return nullptr;
        const int tile = tiles_[index(tx, ty)];
        if (tile < 0) return nullptr;
        const int list = lists_[static_cast<std::size_t>(tile) * kTileCells + within(x, y)];
        return list < 0 ? nullptr : &made_[static_cast<std::size_t>(list)];
    }
    std::vector<int>* find(long long x, long long y) { return const_cast<std::vector<int>*>(std::as_const(*this).find(x, y)); }

private:
    static constexpr int kTileBits = 4;  // tiles of 16 by 16 cells
    static constexpr std::size_t kTileCells = std::size_t{1} << (2 * kTileBits);
    static constexpr long long kTileMask = (1LL << kTileBits) - 1;

    static std::size_t within(long long x, long long y) {
        return static_cast<std::size_t>(((y & kTileMask) << kTileBits) | (x & kTileMask));
    }
    bool inside(long long tx, long long ty) const {
        return tx >= left_ && tx < left_ + width_ && ty >= bottom_ && ty < bottom_ + height_;
    }
    std::size_t index(long long tx, long long ty) const {
        return static_cast<std::size_t>((ty - bottom_) * width_ + (tx - left_));
    }
    // The span from `start` over `size` tiles widened to take `v`, by a
    // quarter more towards it, so that tiles taken one by one along a way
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
    void grow(long long tx, long long ty) {
        long long left = left_, bottom = bottom_, width = width_, height = height_;
        widen(left, width, tx);
        widen(bottom, height, ty);
        std::vector<int> tiles(static_cast<std::size_t>(width * height), -1);
        for (long long j = 0; j < height_; ++j)
            std::copy_n(tiles_.begin() + static_cast<std::ptrdiff_t>(j * width_), width_,
                        tiles.begin() + static_cast<std::ptrdiff_t>((bottom_ + j - bottom) * width + (left_ - left)));
        tiles_ = std::move(tiles);
        left_ = left;
        bottom_ = bottom;
        width_ = width;
        height_ = height;
    }

    long long left_ = 0, bottom_ = 0, width_ = 0, height_ = 0;  // in tiles
    std::vector<int> tiles_;  // every tile's number, row by row from the bottom; -1 for a tile without cells
    std::vector<int> lists_;  // by tile number, its cells row by row: each cell's list in `made_`, -1 for none
    std::vector<std::vector<int>> made_;  // the cells' lists, in the order they were made
};

}  // namespace qm::draw
