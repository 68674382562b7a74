#include "draw/QtTextMeasurer.h"

#include "core/TextUtil.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace qm::draw {

namespace {

QFont qtFont(const FontSpec& spec) {
    QString family = QString::fromStdString(spec.family);
    if (equalsNoCase(spec.family, "Arial")) family = QStringLiteral("Liberation Sans");
    else if (equalsNoCase(spec.family, "Times New Roman")) family = QStringLiteral("Liberation Serif");
    else if (equalsNoCase(spec.family, "Courier New")) family = QStringLiteral("Liberation Mono");
    QFont font(family);
    // Measure at a large size and scale down: whole-pixel hinting at small sizes skews widths.
    font.setPointSizeF(100);
    font.setBold(spec.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

double QtTextMeasurer::advance(std::u32string_view text, const FontSpec& font) const {
    QFontMetricsF metrics(qtFont(font));
    QString s = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    // Metrics are in pixels at the font's resolution; convert to points.
    return metrics.horizontalAdvance(s) / metrics.fontDpi() * 72.0 * font.sizePoints / 100.0;
}

double QtTextMeasurer::lineSpacing(const FontSpec& font) const {
    QFontMetricsF metrics(qtFont(font));
    return metrics.lineSpacing() / metrics.fontDpi() * 72.0 * font.sizePoints / 100.0;
}

}  // namespace qm::draw
