#pragma once
// Code built with AddressSanitizer runs several times slower than normal
// code. The few tests whose time goes into drawing large generated schemas
// use a smaller schema in such a build: the sanitizers look for memory and
// undefined-behaviour faults on the code paths, which the smaller schema
// takes as well, while the normal build keeps checking the full size.

#include <cstddef>

namespace qm::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// `full` records in a normal build, `sanitized` under the sanitizers.
constexpr std::size_t schemaSize(std::size_t full, std::size_t sanitized) {
    return kSanitizedBuild ? sanitized : full;
}

}  // namespace qm::test
