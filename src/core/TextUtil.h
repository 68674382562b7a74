#pragma once
// Small text helpers shared by every layer.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Removes the space character (only that) at both ends.
std::string trimBlanks(std::string_view text);
// The same part of the text, without a copy.
std::string_view trimBlanksView(std::string_view text);
// Removes spaces and tabs at both ends (private-profile files).
std::string trimWhitespace(std::string_view text);

// ASCII comparison without regard to letter case.
bool equalsNoCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view text);

// Splits text into lines at CR LF, LF and a lone CR; no line keeps a line end.
// A final line end does not start another line.
std::vector<std::string> splitLines(std::string_view text);

// Reads a whole file as bytes; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& content);

}  // namespace qm
