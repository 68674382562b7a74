#pragma once
// What the record and schema pop-ups show for a node: the texts of their
// labels, by label name, read from Record_Details and schema_details.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::db {
class Connection;
}

namespace qm::browse {

// Label name and text, in the pop-up's label order.
using PopupTexts = std::vector<std::pair<std::string, std::string>>;

// The record pop-up for the record named recordName (trimmed and upper-cased
// by the caller) within schema, or in any schema when schema is empty; the
// first matching row decides. Nothing when there is no such record.
std::optional<PopupTexts> recordPopupTexts(const db::Connection& db, const std::string& schema,
                                           const std::string& recordName);

// The schema pop-up for the schema's first schema_details row; nothing when
// it has none.
std::optional<PopupTexts> schemaPopupTexts(const db::Connection& db, const std::string& schema);

}  // namespace qm::browse
