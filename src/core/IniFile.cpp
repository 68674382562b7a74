#include "core/IniFile.h"

#include "core/TextUtil.h"

#include <fstream>
#include <optional>
#include <unistd.h>
#include <vector>

namespace qm {

namespace {

constexpr std::size_t kReadCap = 254;

// "[name]" gives name; any other line gives nothing.
std::optional<std::string> sectionName(const std::string& line) {
    const std::string t = trimWhitespace(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return trimWhitespace(t.substr(1, close - 1));
}

// "key=value" gives key; comments and lines without "=" give nothing.
std::optional<std::string> keyName(const std::string& line) {
    const std::string t = trimWhitespace(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return trimWhitespace(t.substr(0, eq));
}

std::string valueOf(const std::string& line) {
    std::string v = trimWhitespace(line.substr(line.find('=') + 1));
    // A value written between matching quotes reads without them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

struct Location {
    std::optional<std::size_t> section;  // index of the section header line
    std::optional<std::size_t> key;      // index of the key line
    std::size_t sectionEnd = 0;          // one past the section's last non-blank line
};

Location locate(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
    Location at;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i])) {
            if (inside) break;  // the first matching section is the one used
            inside = equalsNoCase(*name, trimWhitespace(section));
            if (inside) {
                at.section = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!trimWhitespace(lines[i]).empty()) at.sectionEnd = i + 1;
        if (!at.key) {
            if (auto name = keyName(lines[i]); name && equalsNoCase(*name, trimWhitespace(key))) at.key = i;
        }
    }
    return at;
}

}  // namespace

std::string ReadINI(const std::string& section, const std::string& key, const std::filesystem::path& file) {
    try {
        if (file.empty()) return {};
        std::string content;
        if (!readWholeFile(file, content)) return {};
        const auto lines = splitLines(content);
        const Location at = locate(lines, section, key);
        if (!at.key) return {};
        std::string value = valueOf(lines[*at.key]);
        if (value.size() > kReadCap) value.resize(kReadCap);
        return value;
    } catch (...) {
        return {};
    }
}

namespace {

// A file with no write permission for anyone is marked read-only; that
// mark holds for every user, the superuser included.
bool markedReadOnly(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    if (ec) return false;
    return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

}  // namespace

bool writeINIKey(const std::string& section, const std::string& key, const std::string& value,
                 const std::filesystem::path& file) {
    try {
        if (file.empty()) return false;
        namespace fs = std::filesystem;
        std::error_code ec;
        std::string content;
        const bool exists = fs::exists(file, ec);
        if (exists && (!readWholeFile(file, content) || ::access(file.c_str(), W_OK) != 0 || markedReadOnly(file)))
            return false;

        const std::string eol = content.find("\r\n") != std::string::npos || !exists ? "\r\n" : "\n";
        auto lines = splitLines(content);
        const Location at = locate(lines, section, key);
        if (at.key) {
            const std::string& old = lines[*at.key];
            lines[*at.key] = old.substr(0, old.find('=') + 1) + value;
        } else if (at.section) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at.sectionEnd), key + "=" + value);
        } else {
            lines.push_back("[" + section + "]");
            lines.push_back(key + "=" + value);
        }

        std::string out;
        for (const auto& line : lines) out += line + eol;

        // Write beside the file and rename over it, so a failed write leaves
        // the old file whole.
        const fs::path temp = file.string() + ".tmp";
        {
            std::ofstream o(temp, std::ios::binary | std::ios::trunc);
            if (!o) return false;
            o << out;
            o.close();
            if (!o) {
                fs::remove(temp, ec);
                return false;
            }
        }
        if (exists) fs::permissions(temp, fs::status(file, ec).permissions(), ec);
        fs::rename(temp, file, ec);
        if (!ec) return true;
        fs::remove(temp, ec);
        return false;
    } catch (...) {
        return false;
    }
}

void WriteINI(const std::string& section, const std::string& key, const std::string& value,
              const std::filesystem::path& file) {
    // A settings write never fails towards its caller.
    writeINIKey(section, key, value, file);
}

}  // namespace qm
