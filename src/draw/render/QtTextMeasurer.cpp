#include "draw/render/QtTextMeasurer.h"

#include "core/TextUtil.h"
#include "draw/render/QtFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <map>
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

// One set of metrics per family and weight.
struct QtTextMeasurer::Cache {
    std::map<std::pair<std::string, bool>, QFontMetricsF> metrics;

    const QFontMetricsF& of(const FontSpec& spec) {
        auto key = std::make_pair(toUpperAscii(spec.family), spec.bold);
        auto it = metrics.find(key);
        if (it == metrics.end()) it = metrics.emplace(key, QFontMetricsF(referenceFont(spec.family, spec.bold))).first;
        return it->second;
    }
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

double QtTextMeasurer::advance(std::u32string_view text, const FontSpec& font) const {
    const QFontMetricsF& metrics = cache_->of(font);
    QString s = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    // Metrics are in pixels at the font's resolution; convert to points.
    return metrics.horizontalAdvance(s) / metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

double QtTextMeasurer::lineSpacing(const FontSpec& font) const {
    const QFontMetricsF& metrics = cache_->of(font);
    return metrics.lineSpacing() / metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

double QtTextMeasurer::ascent(const FontSpec& font) const {
    const QFontMetricsF& metrics = cache_->of(font);
    return metrics.ascent() / metrics.fontDpi() * 72.0 * font.sizePoints / kReferencePoints;
}

}  // namespace qm::draw
