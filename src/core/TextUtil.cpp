#include "core/TextUtil.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qm {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A plain scan: the report's fields are trimmed hundreds of thousands of
// times per extraction, and a search for one of a set of characters costs
// a library call per character.
std::string_view trimChars(std::string_view text, bool tabsToo) {
    const auto blank = [tabsToo](char c) { return c == ' ' || (tabsToo && c == '\t'); };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}
}  // namespace

std::string trimBlanks(std::string_view text) { return std::string(trimChars(text, false)); }

std::string_view trimBlanksView(std::string_view text) { return trimChars(text, false); }

std::string trimWhitespace(std::string_view text) { return std::string(trimChars(text, true)); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool readWholeFile(const std::filesystem::path& path, std::string& content) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One read into a buffer of the file's size; a file that grows
    // meanwhile is read to its new end.
    const auto size = std::filesystem::file_size(path, ec);
    std::string text(ec ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return false;
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += std::move(rest).str();
    }
    content = std::move(text);
    return true;
}

}  // namespace qm
