#pragma once
// The type-name table: SQL type names for the type codes of column
// descriptions, and the column type of a COBOL picture.

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::sql {

// Type codes of the table. The numbering is the common data-access one, so
// that column descriptions of existing tables (OdbcTypeCode.h) use it too.
namespace typecode {
inline constexpr std::int16_t SmallInt = 2;
inline constexpr std::int16_t Integer = 3;
inline constexpr std::int16_t Single = 4;
inline constexpr std::int16_t Double = 5;
inline constexpr std::int16_t Currency = 6;
inline constexpr std::int16_t Date = 7;
inline constexpr std::int16_t Boolean = 11;
inline constexpr std::int16_t Variant = 12;
inline constexpr std::int16_t Decimal = 14;
inline constexpr std::int16_t TinyInt = 16;
inline constexpr std::int16_t UnsignedTinyInt = 17;
inline constexpr std::int16_t UnsignedSmallInt = 18;
inline constexpr std::int16_t UnsignedInt = 19;
inline constexpr std::int16_t BigInt = 20;
inline constexpr std::int16_t UnsignedBigInt = 21;
inline constexpr std::int16_t Guid = 72;
inline constexpr std::int16_t CharacterPicture = 123;
inline constexpr std::int16_t Binary = 128;
inline constexpr std::int16_t Char = 129;
inline constexpr std::int16_t WChar = 130;
inline constexpr std::int16_t Numeric = 131;
inline constexpr std::int16_t DbDate = 133;
inline constexpr std::int16_t DbTime = 134;
inline constexpr std::int16_t DbTimeStamp = 135;
inline constexpr std::int16_t VarChar = 200;
inline constexpr std::int16_t LongVarChar = 201;
inline constexpr std::int16_t VarWChar = 202;
inline constexpr std::int16_t LongVarWChar = 203;
inline constexpr std::int16_t VarBinary = 204;
inline constexpr std::int16_t LongVarBinary = 205;
}  // namespace typecode

// The type name of a code; a code not in the table gives "LONGTEXT".
// SqlTypeName serves the picture mapping, FieldTypeName the column lists.
std::string SqlTypeName(std::int16_t code);
std::string FieldTypeName(std::int16_t code);

// "INT" for numeric pictures, "CHAR(50)" for X pictures, empty otherwise.
std::string PictureToSqlType(std::string_view picture);

}  // namespace qm::sql
