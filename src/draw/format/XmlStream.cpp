/*
 * Writes XML onto a caller's string as elements are opened and closed: open writes the start tag
 * and leaves it unterminated so attributes can follow, and the first text, child or close ends it
 * with '>' or '/>'. A stack of open names supplies each end tag. Text and attribute values share
 * one escaping loop that copies plain runs whole and lets each caller choose which characters it
 * replaces.
 */
#include "draw/format/XmlStream.h"

#include <charconv>
#include <stdexcept>

namespace qm::draw {

namespace {

// A value ends at its first NUL, as a C string would.
std::string_view upToNul(std::string_view value) { return value.substr(0, value.find('\0')); }

// Only reached for characters below 32, so two decimal digits always suffice: a tab (9) becomes
// "&#09;".
void appendReference(std::string& out, unsigned char c) {
    const char digits[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
    out.append(digits, sizeof digits);
}

template <typename Replacement>
void appendEscaped(std::string& out, std::string_view value, Replacement replacement) {
    // Index where the run not yet copied begins; a replacement returning false leaves its
    // character in that run, to be copied with it later.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 32 && c != '&' && c != '<' && c != '>' && c != '"') continue;
        if (!replacement(out, c, value.substr(plain, i - plain))) continue;
        plain = i + 1;
    }
    out.append(value.substr(plain));
}

}  // namespace

void XmlStream::endStartTag() {
    if (!inStartTag_) return;
    out_ += '>';
    inStartTag_ = false;
}

void XmlStream::open(std::string_view name) {
    endStartTag();
    out_ += '<';
    out_.append(name);
    open_.emplace_back(name);
    inStartTag_ = true;
}

void XmlStream::attribute(std::string_view name, std::string_view value) {
    if (!inStartTag_) throw std::logic_error("XML attribute after the element's content");
    out_ += ' ';
    out_.append(name);
    out_ += "=\"";
    appendEscaped(out_, upToNul(value), [](std::string& out, unsigned char c, std::string_view before) {
        // '>' stays as it is inside a quoted value.
        if (c == '>') return false;
        out.append(before);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '"') out += "&quot;";
        else appendReference(out, c);
        return true;
    });
    out_ += '"';
}

void XmlStream::attribute(std::string_view name, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    attribute(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void XmlStream::text(std::string_view value) {
    endStartTag();
    appendEscaped(out_, upToNul(value), [](std::string& out, unsigned char c, std::string_view before) {
        // Quotes, tab, line feed and carriage return pass through unchanged in text.
        if (c == '"' || c == '\t' || c == '\n' || c == '\r') return false;
        out.append(before);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else appendReference(out, c);
        return true;
    });
}

void XmlStream::close() {
    // No text or child was written, so the start tag becomes self-closing.
    if (inStartTag_) {
        out_ += "/>";
        inStartTag_ = false;
    } else {
        out_ += "</";
        out_.append(open_.back());
        out_ += '>';
    }
    open_.pop_back();
}

}  // namespace qm::draw
