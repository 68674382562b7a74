/*
 * Builds fonts of fixed families with a fractional point size and a weight; the two public
 * functions differ only in the family name they pass.
 */
#include "look/chrome/ChromeFonts.h"

namespace qm::look {

namespace {

QFont fontOf(const QString& family, double pointSize, bool bold) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont verdanaFont(double pointSize, bool bold) { return fontOf("DejaVu Sans", pointSize, bold); }

QFont sansSerifFont(double pointSize, bool bold) { return fontOf("Liberation Sans", pointSize, bold); }

}  // namespace qm::look
