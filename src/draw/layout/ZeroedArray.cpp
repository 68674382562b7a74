#include "draw/layout/ZeroedArray.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace qm::draw {

void mapPagesNow(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Whole pages only: the first and last may hold other memory.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data), to = from + bytes;
    const std::uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
    // Where the system cannot, the pages are mapped as they are written, as always.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void preferLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // The system takes whole large pages only; asked for less, it keeps small ones.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto from = reinterpret_cast<std::uintptr_t>(data), to = from + bytes;
    const std::uintptr_t first = (from + kLarge - 1) / kLarge * kLarge, last = to / kLarge * kLarge;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace qm::draw
