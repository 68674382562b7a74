// The type-name table, the picture mapping and the type codes of ODBC columns.

#include "sql/OdbcTypeCode.h"
#include "sql/SqlTypeNames.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

using namespace qm::sql;

namespace {

// Only upper-case numeric pictures made of 9, S, V and Z give INT, and surrounding spaces are
// ignored, as " 9(6) " shows. X(20) gives CHAR(50), not CHAR(20). Lower case ("x(20)", "s9(4)",
// "Zv99"), A, ZZ9 and the empty picture all give the empty string.
TEST(SqlTypeNamesTest, PicturesMapToIntCharOrNothing) {
    const struct {
        const char* picture;
        const char* type;
    } cases[] = {
        {"9(4)", "INT"},      {"S9(7)V99", "INT"}, {"V99", "INT"},    {"Z(4)9V99", "INT"}, {" 9(6) ", "INT"},
        {"X(20)", "CHAR(50)"}, {"x(20)", ""},       {"A(10)", ""},     {"ZZ9", ""},         {"", ""},
        {"s9(4)", ""},        {"Zv99", ""},
    };
    // The picture is printed with a failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(PictureToSqlType(c.picture), c.type) << c.picture;
}

// SqlTypeName and FieldTypeName must agree on every code. Any code outside the table, such as 129,
// 200, 135, 0 or -1, falls back to LONGTEXT.
TEST(SqlTypeNamesTest, EveryCodeHasItsNameAndTheRestAreLongText) {
    const struct {
        std::int16_t code;
        const char* name;
    } cases[] = {
        {2, "SMALLINT"},        {3, "INT"},          {4, "FLOAT"},      {5, "DOUBLE"},    {6, "VARCHAR(255)"},
        {7, "DATETIME"},        {11, "CHAR(1) BINARY"}, {17, "CHAR(255)"}, {72, "INT"},     {121, "DATE"},
        {122, "DATETIME"},      {123, "CHAR(50)"},   {124, "DATETIME"}, {125, "CHAR(50)"}, {131, "DOUBLE"},
        {202, "VARCHAR(255)"},  {203, "LONGTEXT"},   {205, "LONGTEXT"}, {129, "LONGTEXT"}, {200, "LONGTEXT"},
        {135, "LONGTEXT"},      {0, "LONGTEXT"},     {-1, "LONGTEXT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlTypeName(c.code), c.name) << c.code;
        EXPECT_EQ(FieldTypeName(c.code), c.name) << c.code;
    }
}

TEST(SqlTypeNamesTest, OdbcTypesNameLikeTheirDataAccessCounterparts) {
    const struct {
        std::int16_t sqlType;
        bool isUnsigned;
        const char* name;
    } cases[] = {
        {SQL_INTEGER, false, "INT"},          {SQL_CHAR, false, "LONGTEXT"},       {SQL_VARCHAR, false, "LONGTEXT"},
        {SQL_WVARCHAR, false, "VARCHAR(255)"}, {SQL_WLONGVARCHAR, false, "LONGTEXT"}, {SQL_SMALLINT, false, "SMALLINT"},
        {SQL_REAL, false, "FLOAT"},           {SQL_FLOAT, false, "DOUBLE"},        {SQL_DOUBLE, false, "DOUBLE"},
        {SQL_NUMERIC, false, "DOUBLE"},       {SQL_BIT, false, "CHAR(1) BINARY"},  {SQL_TINYINT, true, "CHAR(255)"},
        {SQL_GUID, false, "INT"},             {SQL_LONGVARBINARY, false, "LONGTEXT"},
        {SQL_TIMESTAMP, false, "LONGTEXT"},   {SQL_TYPE_TIMESTAMP, false, "LONGTEXT"},
    };
    // Each ODBC type goes through its type code and then its name. For example, SQL_CHAR ends as
    // LONGTEXT while SQL_WVARCHAR ends as VARCHAR(255).
    for (const auto& c : cases)
        EXPECT_EQ(FieldTypeName(TypeCodeOfOdbcType(c.sqlType, c.isUnsigned)), c.name) << c.sqlType;
    // The date and time types of ODBC 2 and ODBC 3 give the same code.
    EXPECT_EQ(TypeCodeOfOdbcType(SQL_DATE, false), TypeCodeOfOdbcType(SQL_TYPE_DATE, false));
    EXPECT_EQ(TypeCodeOfOdbcType(SQL_TIME, false), TypeCodeOfOdbcType(SQL_TYPE_TIME, false));
    // SQL_TIMESTAMP maps to DbTimeStamp, whose name above is LONGTEXT.
    EXPECT_EQ(TypeCodeOfOdbcType(SQL_TIMESTAMP, false), typecode::DbTimeStamp);
    // The signedness flag picks the code: a signed SQL_TINYINT gives TinyInt, while the unsigned
    // one above is named CHAR(255).
    EXPECT_EQ(TypeCodeOfOdbcType(SQL_TINYINT, false), typecode::TinyInt);
    EXPECT_EQ(TypeCodeOfOdbcType(SQL_INTEGER, true), typecode::UnsignedInt);
    // An unknown ODBC type gives code 0, which FieldTypeName turns into LONGTEXT.
    EXPECT_EQ(TypeCodeOfOdbcType(12345, false), 0);
}

}  // namespace
