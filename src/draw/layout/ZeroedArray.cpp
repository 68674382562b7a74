#include "draw/layout/ZeroedArray.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace qm::draw {

namespace {

// Gives `advice` for the whole units of `unit` bytes within [data, data + bytes):
// the first and last may hold other memory, and the system takes whole ones only.
[[maybe_unused]] void adviseWholeUnits(void* data, std::size_t bytes, std::uintptr_t unit, int advice) {
    const auto from = reinterpret_cast<std::uintptr_t>(data), to = from + bytes;
    const std::uintptr_t first = (from + unit - 1) / unit * unit, last = to / unit * unit;
    // Where the system cannot, it goes on as without the advice.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void mapPagesNow(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    adviseWholeUnits(data, bytes, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void preferLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    adviseWholeUnits(data, bytes, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace qm::draw
