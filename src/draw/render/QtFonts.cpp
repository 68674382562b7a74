/*
 * Maps three families, compared without case, to Liberation counterparts; any other name passes
 * through unchanged.
 */
#include "draw/render/QtFonts.h"

#include "core/TextUtil.h"

namespace qm::draw {

QString installedFamily(const std::string& family) {
    if (equalsNoCase(family, "Arial")) return QStringLiteral("Liberation Sans");
    if (equalsNoCase(family, "Times New Roman")) return QStringLiteral("Liberation Serif");
    if (equalsNoCase(family, "Courier New")) return QStringLiteral("Liberation Mono");
    return QString::fromStdString(family);
}

}  // namespace qm::draw
