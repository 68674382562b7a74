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
    for (std::size_t i = begin; i < end; ++i) {
        CharFormat f = charRows_[charRowOf_[i]];
        change(f);
        charRows_.push_back(std::move(f));
        charRowOf_[i] = static_cast<int>(charRows_.size() - 1);
    }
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
    for (std::size_t i = begin; i < end; ++i) {
        ParaFormat f = paraRows_[paraRowOf_[i]];
        change(f);
        paraRows_.push_back(std::move(f));
        paraRowOf_[i] = static_cast<int>(paraRows_.size() - 1);
    }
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
    std::vector<Format> runs;
    for (int& r : rowOf) {
        const Format& f = rows[r];
        if (runs.empty() || !runs.back().sameAs(f)) runs.push_back(f);
        r = static_cast<int>(runs.size() - 1);
    }
    rows = std::move(runs);
}
}  // namespace

void ShapeText::normalize() {
    compact(charRows_, charRowOf_);
    compact(paraRows_, paraRowOf_);
}

}  // namespace qm::draw
