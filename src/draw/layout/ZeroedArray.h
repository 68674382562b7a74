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

template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "zero bytes must make a T");

public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t size) : data_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
        if (!data_ && size > 0) throw std::bad_alloc();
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
