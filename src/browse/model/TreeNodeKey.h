#pragma once
// The key of every schema-tree node: the schema name, "**" and the 32 hex
// digits of a new GUID. The text before the first "**" names the schema.

#include <string>
#include <string_view>

namespace qm::browse {

std::string makeTreeNodeKey(std::string_view schema, std::string_view guidDigits);

// The schema a key names; empty when the key holds no "**".
std::string schemaOfTreeNodeKey(std::string_view key);

}  // namespace qm::browse
