#pragma once
// A heap of 16-byte entries with four children to a parent, the four side
// by side in one cache line: half as many levels to pass as with two, and
// one line fetched for each. `Before` orders two entries (the first comes
// out first). The storage is kept from use to use, so that it seldom grows.
//
// One entry, the least of those put in since it last came out, waits beside
// the heap: a search mostly takes out next the best of the steps it has just
// put in (one on towards its goal), which then never passes through the heap.

#include <array>
#include <cstddef>
#include <vector>

namespace qm::draw {

template <typename Entry, typename Before>
class FourWayHeap {
    static_assert(sizeof(Entry) == 16, "four entries fill one cache line");

public:
    bool empty() const { return size_ == 0 && !waiting_; }
    void clear() {
        size_ = 0;
        waiting_ = false;
    }
    const Entry& top() const { return waitingFirst() ? aside_ : at(0); }

    void push(const Entry& e) {
        if (!waiting_) {
            aside_ = e;
            waiting_ = true;
        } else if (Before{}(e, aside_)) {
            add(aside_);
            aside_ = e;
        } else {
            add(e);
        }
    }

    Entry pop() {
        if (waitingFirst()) {
            waiting_ = false;
            return aside_;
        }
        return take();
    }

private:
    // Whether the entry aside comes out before the heap's first.
    bool waitingFirst() const { return waiting_ && (size_ == 0 || !Before{}(at(0), aside_)); }

    void add(const Entry& e) {
        const std::size_t k = size_++;
        if (lines_.size() * 4 < size_ + 3) lines_.resize(lines_.size() * 2 + 1);
        rise(k, e);
    }

    Entry take() {
        const Entry first = at(0);
        const std::size_t n = --size_;
        if (n == 0) return first;
        const Entry last = at(n);
        // The hole at the top sinks along the least children to the bottom, and
        // the last entry rises from there: no test against it on the way down.
        std::size_t k = 0;
        for (;;) {
            const std::size_t child = 4 * k + 1;
            if (child + 3 < n) {
                // The least of four, chosen without jumps: which one wins is a coin toss.
                const Entry* four = lines_[k + 1].entries.data();
                const std::size_t a = Before{}(four[1], four[0]);
                const std::size_t b = 2 + Before{}(four[3], four[2]);
                const std::size_t least = Before{}(four[b], four[a]) ? b : a;
                at(k) = four[least];
                k = child + least;
            } else {
                if (child < n) {
                    std::size_t least = child;
                    for (std::size_t other = child + 1; other < n; ++other)
                        if (Before{}(at(other), at(least))) least = other;
                    at(k) = at(least);
                    k = least;
                }
                break;
            }
        }
        rise(k, last);
        return first;
    }

    struct alignas(64) Line {
        std::array<Entry, 4> entries;
    };
    // Place k of the heap: the top alone in the first line's last slot, so
    // that the children of place k fill line k + 1.
    Entry& at(std::size_t k) { return lines_[(k + 3) >> 2].entries[(k + 3) & 3]; }
    const Entry& at(std::size_t k) const { return lines_[(k + 3) >> 2].entries[(k + 3) & 3]; }

    // Puts the entry into place k or above it, its parents moving down as it passes them.
    void rise(std::size_t k, const Entry& e) {
        while (k > 0) {
            const std::size_t parent = (k - 1) / 4;
            if (!Before{}(e, at(parent))) break;
            at(k) = at(parent);
            k = parent;
        }
        at(k) = e;
    }

    std::vector<Line> lines_;
    std::size_t size_ = 0;
    Entry aside_{};
    bool waiting_ = false;
};

}  // namespace qm::draw
