#pragma once
// UTF-8 to code points and back. Shape text is held as code points so that
// character positions count characters, not bytes; invalid bytes become U+FFFD.

#include <string>
#include <string_view>

namespace qm::draw {

std::u32string toCodePoints(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

}  // namespace qm::draw
