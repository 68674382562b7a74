// The heap must give its entries back least first whatever the order they
// came in, with pushes and pops mixed as a search mixes them: the entry kept
// beside the heap must never come out before a lesser one in the heap.

#include "draw/layout/FourWayHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

using namespace qm::draw;

namespace {

struct Item {
    double f;
    std::int64_t id;
};
struct ItemOrder {
    bool operator()(const Item& a, const Item& b) const { return a.f < b.f || (a.f == b.f && a.id < b.id); }
};

}  // namespace

TEST(FourWayHeap, GivesBackTheLeastFirstUnderMixedPushesAndPops) {
    std::mt19937 random(7);
    FourWayHeap<Item, ItemOrder> heap;
    // Rounds on one heap: a heap cleared starts empty again, its storage kept.
    for (int round = 0; round < 3; ++round) {
        heap.clear();
        std::set<std::pair<double, std::int64_t>> expected;
        std::int64_t next = 0;
        for (int k = 0; k < 20000; ++k) {
            // Mostly pushes early on, then mostly pops; few distinct costs, so ties are common.
            const bool push = expected.empty() || random() % 100 < (k < 10000 ? 70u : 30u);
            if (push) {
                const Item item{static_cast<double>(random() % 50), next++};
                heap.push(item);
                expected.insert({item.f, item.id});
            } else {
                ASSERT_EQ(heap.top().id, expected.begin()->second);
                const Item out = heap.pop();
                ASSERT_EQ(out.f, expected.begin()->first);
                ASSERT_EQ(out.id, expected.begin()->second);
                expected.erase(expected.begin());
            }
            ASSERT_EQ(heap.empty(), expected.empty());
        }
    }
}

TEST(FourWayHeap, AStepPutInThenTakenOutComesStraightBack) {
    FourWayHeap<Item, ItemOrder> heap;
    for (int k = 0; k < 10; ++k) heap.push({10.0 + k, k});
    heap.push({1.0, 100});
    EXPECT_EQ(heap.pop().id, 100);
    heap.push({20.0, 101});
    heap.push({5.0, 102});
    EXPECT_EQ(heap.pop().id, 102);
    EXPECT_EQ(heap.pop().id, 0);
    heap.clear();
    EXPECT_TRUE(heap.empty());
}
