#pragma once
// GUID texts: 32 upper-case hexadecimal digits, no braces or hyphens.

#include <array>
#include <cstdint>
#include <string>

namespace qm {

// The 16 bytes in the order they are written out.
std::string GuidText(const std::array<std::uint8_t, 16>& bytes);

// A new random GUID. The bytes are written in the in-memory order of the
// classic GUID structure: the first three fields least significant byte
// first, the last eight bytes as they are.
std::string CreateGUID();

}  // namespace qm
