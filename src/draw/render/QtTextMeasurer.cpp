#include "draw/render/QtTextMeasurer.h"

#include "core/TextUtil.h"
#include "draw/render/QtFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace qm::draw {

namespace {

// Fonts are measured at this size and scaled: metrics scale linearly, and
// whole-pixel hinting at small sizes would skew the widths.
constexpr double kReferencePoints = 100;

QFont referenceFont(const std::string& family, bool bold) {
    QFont font(installedFamily(family));
    font.setPointSizeF(kReferencePoints);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

// One set of metrics per family and weight, with the advances of the texts
// measured so far: a drawing measures the same words over and over, and
// shaping a text costs far more than looking it up. Measured from more than
// one thread (the layout runs on a thread of its own).
struct QtTextMeasurer::Cache {
    struct Font {
        QFontMetricsF metrics;
        std::unordered_map<std::u32string, double> advances;  // in pixels at the reference size
    };
    std::map<std::pair<std::string, bool>, Font> fonts;
    std::mutex lock;

    Font& of(const FontSpec& spec) {
        auto key = std::make_pair(toUpperAscii(spec.family), spec.bold);
        auto it = fonts.find(key);
        if (it == fonts.end()) it = fonts.emplace(key, Font{QFontMetricsF(referenceFont(spec.family, spec.bold)), {}}).first;
        return it->second;
    }
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

double QtTextMeasurer::advance(std::u32string_view text, const FontSpec& font) const {
    const std::lock_guard<std::mutex> hold(cache_->lock);
    Cache::Font& f = cache_->of(font);
    auto [it, fresh] = f.advances.try_emplace(std::u32string(text), 0.0);
    if (fresh) it->second = f.metrics.horizontalAdvance(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
    // Metrics are in pixels at the font's resolution; convert to points.
    return it->second / f.metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

double QtTextMeasurer::lineSpacing(const FontSpec& font) const {
    const std::lock_guard<std::mutex> hold(cache_->lock);
    const QFontMetricsF& metrics = cache_->of(font).metrics;
    return metrics.lineSpacing() / metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

double QtTextMeasurer::ascent(const FontSpec& font) const {
    const std::lock_guard<std::mutex> hold(cache_->lock);
    const QFontMetricsF& metrics = cache_->of(font).metrics;
    return metrics.ascent() / metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

}  // namespace qm::draw
