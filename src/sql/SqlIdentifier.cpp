/*
 * Rewrites report names into SQL Server identifiers and decides how each is written into a
 * statement. MakeSqlIdentifier replaces separator characters and marks reserved words, and
 * IsNotReservedWord compares an ASCII-lowercased copy against a fixed list. StatementIdentifier
 * keeps plain names as they stand, and BracketedName quotes the rest.
 */
#include "sql/SqlIdentifier.h"

#include <algorithm>
#include <array>

namespace qm::sql {

namespace {

constexpr std::array<std::string_view, 11> kReservedWords = {
    "int", "update", "null", "not null", "set", "select", "float", "double", "date", "datetime", "default"};

void replaceAll(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

// ASCII only: the process locale must not widen what counts as plain.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isPlainCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '@' || c == '#' ||
           c == '$';
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string MakeSqlIdentifier(std::string_view name) {
    std::string text(name);
    replaceAll(text, ' ', '_');
    replaceAll(text, '-', '_');
    replaceAll(text, '(', '_');
    // Example: "Date" is reserved and becomes "Date_c", while "Order Date" becomes "Order_Date"
    // and is left as it is.
    if (!IsNotReservedWord(text)) text += "_c";
    replaceAll(text, ')', '_');
    return text;
}

bool IsNotReservedWord(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return std::find(kReservedWords.begin(), kReservedWords.end(), lower) == kReservedWords.end();
}

std::string StatementIdentifier(std::string_view identifier) {
    // A leading digit or any other character forces brackets; an empty identifier comes out as
    // "[]".
    const bool plain = !identifier.empty() && !isDigit(identifier.front()) &&
                       std::all_of(identifier.begin(), identifier.end(), isPlainCharacter);
    return plain ? std::string(identifier) : BracketedName(identifier);
}

std::string BracketedName(std::string_view name) {
    std::string quoted = "[";
    for (const char c : name) {
        quoted += c;
        // Example: "a]b" becomes "[a]]b]".
        if (c == ']') quoted += ']';
    }
    return quoted + "]";
}

}  // namespace qm::sql
