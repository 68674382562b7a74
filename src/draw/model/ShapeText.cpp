#include "draw/model/ShapeText.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace qm::draw {

CellData* CharFormat::column(std::string_view name) {
    if (equalsNoCase(name, "Font")) return &font;
    if (equalsNoCase(name, "Color")) return &color;
    if (equalsNoCase(name, "Style")) return &style;
    if (equalsNoCase(name, "Size")) return &size;
    return nullptr;
}

bool CharFormat::sameAs(const CharFormat& o) const {
    return font.sameAs(o.font) && color.sameAs(o.color) && style.sameAs(o.style) && size.sameAs(o.size);
}

CellData* ParaFormat::column(std::string_view name) {
    return equalsNoCase(name, "HorzAlign") ? &horzAlign : nullptr;
}

bool ShapeText::endsParagraph(std::size_t i) const {
    if (i >= text_.size()) return false;
    if (text_[i] == U'\n') return true;
    return text_[i] == U'\r' && (i + 1 >= text_.size() || text_[i + 1] != U'\n');
}

namespace {
// Gives the characters in [begin, end) changed formats: each row they use is
// changed once, into a new row those characters share.
template <typename Format>
void changeRows(std::vector<Format>& rows, std::vector<int>& rowOf, std::size_t begin, std::size_t end,
                const std::function<void(Format&)>& change) {
    std::vector<int> changed(rows.size(), -1);
    for (std::size_t i = begin; i < end; ++i) {
        int& to = changed[rowOf[i]];
        if (to < 0) {
            Format f = rows[rowOf[i]];
            change(f);
            to = static_cast<int>(rows.size());
            rows.push_back(std::move(f));
        }
        rowOf[i] = to;
    }
}
}  // namespace

void ShapeText::setAll(std::u32string text) {
    text_ = std::move(text);
    charRows_.resize(1);
    paraRows_.resize(1);
    charRowOf_.assign(text_.size(), 0);
    paraRowOf_.assign(text_.size(), 0);
}

void ShapeText::replace(std::size_t begin, std::size_t end, std::u32string_view with) {
    begin = std::min(begin, text_.size());
    end = std::clamp(end, begin, text_.size());
    int charRow = 0, paraRow = 0;
    if (begin > 0) {
        charRow = charRowOf_[begin - 1];
        paraRow = paraRowOf_[begin - 1];
    } else if (!text_.empty()) {
        charRow = charRowOf_[0];
        paraRow = paraRowOf_[0];
    }
    text_.replace(begin, end - begin, with);
    charRowOf_.erase(charRowOf_.begin() + begin, charRowOf_.begin() + end);
    charRowOf_.insert(charRowOf_.begin() + begin, with.size(), charRow);
    paraRowOf_.erase(paraRowOf_.begin() + begin, paraRowOf_.begin() + end);
    paraRowOf_.insert(paraRowOf_.begin() + begin, with.size(), paraRow);
    normalize();
}

void ShapeText::formatCharacters(std::size_t begin, std::size_t end,
                                 const std::function<void(CharFormat&)>& change) {
    begin = std::min(begin, text_.size());
    end = std::clamp(end, begin, text_.size());
    if (text_.empty()) {
        change(charRows_[0]);
        return;
    }
    changeRows(charRows_, charRowOf_, begin, end, change);
    normalize();
}

void ShapeText::formatParagraphs(std::size_t begin, std::size_t end,
                                 const std::function<void(ParaFormat&)>& change) {
    if (text_.empty()) {
        change(paraRows_[0]);
        return;
    }
    begin = std::min(begin, text_.size() - 1);
    end = std::clamp(end, begin + 1, text_.size());
    while (begin > 0 && !endsParagraph(begin - 1)) --begin;
    while (end < text_.size() && !endsParagraph(end - 1)) ++end;
    changeRows(paraRows_, paraRowOf_, begin, end, change);
    normalize();
}

namespace {
// Rebuilds rows as one per run of equal formats, in text order.
template <typename Format>
void compact(std::vector<Format>& rows, std::vector<int>& rowOf) {
    if (rowOf.empty()) {
        rows.resize(1);
        return;
    }
    // The row each run takes its format from; a character of the same row as
    // the one before it is in that one's run.
    std::vector<int> runRows;
    int last = -1;
    for (int& r : rowOf) {
        if (r != last) {
            last = r;
            if (runRows.empty() || !rows[runRows.back()].sameAs(rows[r])) runRows.push_back(r);
        }
        r = static_cast<int>(runRows.size() - 1);
    }
    // Runs in row order (the usual case: text and formats added at the end)
    // keep their rows where they are, with no new storage.
    if (std::adjacent_find(runRows.begin(), runRows.end(), std::greater_equal<>()) == runRows.end()) {
        for (std::size_t k = 0; k < runRows.size(); ++k)
            if (runRows[k] != static_cast<int>(k)) rows[k] = std::move(rows[runRows[k]]);
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(runRows.size()), rows.end());
        return;
    }
    // A row is copied into every run but its last, which takes it over.
    std::vector<int> uses(rows.size());
    for (int r : runRows) ++uses[r];
    std::vector<Format> runs;
    runs.reserve(runRows.size());
    for (int r : runRows) runs.push_back(--uses[r] == 0 ? std::move(rows[r]) : rows[r]);
    rows = std::move(runs);
}
}  // namespace

void ShapeText::normalize() {
    compact(charRows_, charRowOf_);
    compact(paraRows_, paraRowOf_);
}

}  // namespace qm::draw
