// Names from a report made into SQL identifiers, and when they need brackets.

#include "sql/SqlIdentifier.h"

#include <gtest/gtest.h>

using namespace qm::sql;

namespace {

// "-", blanks, "(" and ")" become "_", and reserved words get "_c".
TEST(SqlIdentifierTest, MakeSqlIdentifierReplacesInOrderAndMarksReservedWords) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"ORDER-LINE (X)", "ORDER_LINE__X_"},
        {"EMP-REC", "EMP_REC"},
        {"FIRST NAME", "FIRST_NAME"},
        {"DATE", "DATE_c"},
        {"select", "select_c"},
        {"Default", "Default_c"},
        {"not null", "not_null"},     // blanks go first, so this never matches
        {"int)", "int_"},             // ")" goes after the check
        {"(int", "_int"},
        {"datetimes", "datetimes"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string once = MakeSqlIdentifier(c.name);
        EXPECT_EQ(once, c.expected) << c.name;
        // Applying it again changes nothing, so an identifier already made passes through
        // unchanged.
        EXPECT_EQ(MakeSqlIdentifier(once), once) << c.name;
    }
}

TEST(SqlIdentifierTest, ReservedWordsIgnoreCase) {
    for (const char* word : {"int", "UPDATE", "Null", "not null", "set", "select", "float", "double", "date",
                             "DateTime", "default"})
        EXPECT_FALSE(IsNotReservedWord(word)) << word;
    // Only whole words match: a leading blank, an underscore or an extra letter makes a word not
    // reserved, and so does empty text.
    for (const char* word : {"integer", " int", "not_null", "dates", ""}) EXPECT_TRUE(IsNotReservedWord(word)) << word;
}

// Letters, digits, "_", "@", "#" and "$", not starting with a digit, stay bare. Anything else,
// empty and non-ASCII included, is bracketed with "]" doubled.
TEST(SqlIdentifierTest, OnlyIdentifiersOutsideThePlainSetGetBrackets) {
    const struct {
        const char* identifier;
        const char* written;
    } cases[] = {
        {"EMP_REC", "EMP_REC"},
        {"@tmp#1$", "@tmp#1$"},
        {"_1", "_1"},
        {"9LIVES", "[9LIVES]"},
        {"A.B", "[A.B]"},
        {"A;DROP_TABLE_X", "[A;DROP_TABLE_X]"},
        {"X]_Y", "[X]]_Y]"},
        {"NAME'S", "[NAME'S]"},
        {"CAF\xC3\x89", "[CAF\xC3\x89]"},
        {"", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatementIdentifier(c.identifier), c.written) << c.identifier;
    // BracketedName brackets always, even a name that would stay bare.
    EXPECT_EQ(BracketedName("people"), "[people]");
    EXPECT_EQ(BracketedName("a]b"), "[a]]b]");
}

}  // namespace
