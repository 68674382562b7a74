#pragma once
// Turning names from a schema report into identifiers a SQL Server statement
// accepts.

#include <string>
#include <string_view>

namespace qm::sql {

// Blanks, "-", "(" and ")" become "_"; a reserved word gets "_c" appended.
// Applying it to its own result changes nothing.
std::string MakeSqlIdentifier(std::string_view name);

// False when the name, compared in lower case, is one of the reserved words.
bool IsNotReservedWord(std::string_view name);

// The identifier as it is written into a statement: as it stands when it
// holds only letters, digits, "_", "@", "#" and "$" and does not begin with a
// digit; otherwise in square brackets with every "]" doubled, so that no
// name from a report can change what a statement does.
std::string StatementIdentifier(std::string_view identifier);

// The name in square brackets with every "]" doubled.
std::string BracketedName(std::string_view name);

}  // namespace qm::sql
