/*
 * Builds schema-tree node keys as schema, "**" and digits, and reads the schema back as the text
 * before the first "**".
 */
#include "browse/model/TreeNodeKey.h"

namespace qm::browse {

namespace {
constexpr std::string_view kSeparator = "**";
}

std::string makeTreeNodeKey(std::string_view schema, std::string_view guidDigits) {
    std::string key;
    // Reserving the exact total length lets the three appends run without growing the string
    // again.
    key.reserve(schema.size() + kSeparator.size() + guidDigits.size());
    key.append(schema).append(kSeparator).append(guidDigits);
    return key;
}

std::string schemaOfTreeNodeKey(std::string_view key) {
    const auto at = key.find(kSeparator);
    return at == std::string_view::npos ? std::string() : std::string(key.substr(0, at));
}

}  // namespace qm::browse
