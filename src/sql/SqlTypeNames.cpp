/*
 * Holds the table from type codes to SQL type names and derives a column type from a COBOL picture
 * by its leading characters.
 */
#include "sql/SqlTypeNames.h"

#include "core/TextUtil.h"

namespace qm::sql {

std::string SqlTypeName(std::int16_t code) {
    switch (code) {
    case 2: return "SMALLINT";
    case 3: return "INT";
    case 4: return "FLOAT";
    case 5: return "DOUBLE";
    case 6: return "VARCHAR(255)";
    case 7: return "DATETIME";
    case 11: return "CHAR(1) BINARY";
    case 17: return "CHAR(255)";
    case 72: return "INT";
    case 121: return "DATE";
    case 122: return "DATETIME";
    case 123: return "CHAR(50)";
    case 124: return "DATETIME";
    case 125: return "CHAR(50)";
    case 131: return "DOUBLE";
    case 202: return "VARCHAR(255)";
    default: return "LONGTEXT";  // 203 and 205 among them
    }
}

// Both names share one table, so a change to the switch affects picture types and column lists
// alike.
std::string FieldTypeName(std::int16_t code) { return SqlTypeName(code); }

std::string PictureToSqlType(std::string_view picture) {
    const std::string text = trimBlanks(picture);
    std::int16_t code;
    // A leading 9 or S, or a "V9" anywhere, gives INT. Example: " S9(4) " trims to "S9(4)" and
    // gives INT, "X(20)" gives CHAR(50), and "A(5)" gives an empty name.
    if (text.starts_with('9') || text.starts_with('S')) {
        code = typecode::Integer;
    } else if (text.starts_with('X')) {
        code = typecode::CharacterPicture;
    } else if (text.find("V9") != std::string::npos) {
        code = typecode::Integer;
    } else {
        return {};
    }
    return SqlTypeName(code);
}

}  // namespace qm::sql
