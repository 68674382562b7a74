// Lists by grid cell: what went in comes back by its cell wherever the block
// had to grow, in any direction and order.

#include "draw/layout/CellLists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

using qm::draw::CellLists;

namespace {

TEST(CellListsTest, CellsKeepTheirListsAsTheBlockGrowsEveryWay) {
    // Cells taken in a random order over a wide area, then a far jump each
    // way, checked against a plain map of cells.
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> coordinate(-40, 40);
    std::vector<std::pair<long long, long long>> order;
    for (int k = 0; k < 400; ++k) order.emplace_back(coordinate(random), coordinate(random));
    for (auto far : {std::pair{-1000LL, 3LL}, {1000, -3}, {5, -2000}, {-5, 2000}}) order.push_back(far);
    CellLists cells;
    std::map<std::pair<long long, long long>, std::vector<int>> expected;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto [x, y] = order[k];
        cells.at(x, y).push_back(static_cast<int>(k));
        expected[{x, y}].push_back(static_cast<int>(k));
    }
    for (const auto& [cell, ids] : expected) {
        const std::vector<int>* found = cells.find(cell.first, cell.second);
        ASSERT_NE(found, nullptr) << cell.first << "," << cell.second;
        EXPECT_EQ(*found, ids);
    }
    // Cells without a list, inside the block and outside it.
    for (auto empty : {std::pair{-999LL, 3LL}, {41, 41}, {5000, 0}, {0, -5000}})
        EXPECT_EQ(cells.find(empty.first, empty.second), nullptr);
    EXPECT_EQ(CellLists().find(0, 0), nullptr);
}

}  // namespace
