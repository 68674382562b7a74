#pragma once
// A fixed-size array that starts all zero, had from the system as such: on
// the largest routing grids, hundreds of megabytes whose pages cost nothing
// until first written, where filling them would touch every one.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace qm::draw {

// Asks the system to map the pages of [data, data + bytes) now, all in one
// go where it can, instead of one fault per page as they are first written.
void mapPagesNow(void* data, std::size_t bytes);
// Asks the system for large pages where it can give them over [data, data + bytes).
void preferLargePages(void* data, std::size_t bytes);

template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "zero bytes must make a T");

public:
    // Pages of an array that is written all over are better mapped at once;
    // of one that is used only in part, as they are written. One read at
    // random far and wide misses fewer address translations in large pages.
    enum class Pages { AsWritten, AtOnce, LargeAsWritten };

    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t size, Pages pages = Pages::AsWritten)
        : data_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
        if (!data_ && size > 0) throw std::bad_alloc();
        if (pages == Pages::LargeAsWritten) preferLargePages(data_.get(), size * sizeof(T));
        if (pages == Pages::AtOnce) mapPagesNow(data_.get(), size * sizeof(T));
    }

    T& operator[](std::size_t k) { return data_[k]; }
    const T& operator[](std::size_t k) const { return data_[k]; }
    T* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    struct Release {
        void operator()(T* data) const { std::free(data); }
    };
    std::unique_ptr<T[], Release> data_;
    std::size_t size_ = 0;
};

}  // namespace qm::draw
