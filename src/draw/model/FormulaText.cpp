/*
 * Wraps text in double quotes with inner quotes doubled, the string form parseString reads back.
 */
#include "draw/model/FormulaText.h"

namespace qm::draw {

std::string QuoteFormulaString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace qm::draw
