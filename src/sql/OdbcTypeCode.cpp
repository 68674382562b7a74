/*
 * Maps the SQL type code and signedness that the driver reports for a column to the type-code
 * numbering of SqlTypeNames.h, so described columns of existing tables get their names from the
 * same table.
 */
#include "sql/OdbcTypeCode.h"

#include "sql/SqlTypeNames.h"

#include <sql.h>
#include <sqlext.h>

namespace qm::sql {

std::int16_t TypeCodeOfOdbcType(std::int16_t sqlType, bool isUnsigned) {
    using namespace typecode;
    switch (sqlType) {
    case SQL_CHAR: return Char;
    case SQL_VARCHAR: return VarChar;
    case SQL_LONGVARCHAR: return LongVarChar;
    case SQL_WCHAR: return WChar;
    case SQL_WVARCHAR: return VarWChar;
    case SQL_WLONGVARCHAR: return LongVarWChar;
    case SQL_DECIMAL: return Decimal;
    case SQL_NUMERIC: return Numeric;
    // Only the integer types split on signedness; isUnsigned is ignored for every other type.
    case SQL_SMALLINT: return isUnsigned ? UnsignedSmallInt : SmallInt;
    case SQL_INTEGER: return isUnsigned ? UnsignedInt : Integer;
    case SQL_BIGINT: return isUnsigned ? UnsignedBigInt : BigInt;
    case SQL_TINYINT: return isUnsigned ? UnsignedTinyInt : TinyInt;
    case SQL_REAL: return Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return Double;
    case SQL_BIT: return Boolean;
    case SQL_DATE:  // SQL_DATETIME in ODBC 3 shares the code
    case SQL_TYPE_DATE: return DbDate;
    case SQL_TIME:
    case SQL_TYPE_TIME: return DbTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return DbTimeStamp;
    case SQL_BINARY: return Binary;
    case SQL_VARBINARY: return VarBinary;
    case SQL_LONGVARBINARY: return LongVarBinary;
    case SQL_GUID: return Guid;
    // Interval and driver-specific codes, among others, land here.
    default: return 0;
    }
}

}  // namespace qm::sql
