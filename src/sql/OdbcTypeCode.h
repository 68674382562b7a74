#pragma once
// The type code (SqlTypeNames.h) of a column the ODBC driver describes.

#include <cstdint>

namespace qm::sql {

// ODBC 2 and ODBC 3 codes of the date and time types give the same code;
// a type with no counterpart gives 0, which names "LONGTEXT".
std::int16_t TypeCodeOfOdbcType(std::int16_t sqlType, bool isUnsigned);

}  // namespace qm::sql
