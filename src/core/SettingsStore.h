#pragma once
// The settings rows of the ApplicationSetting table: five getters and four
// savers. Rows are read afresh at every call; nothing is cached.

#include <cstdint>
#include <string>

namespace qm {

namespace db { class Connection; }
class LogBook;

class SettingsStore {
public:
    SettingsStore(const db::Connection& connection, const LogBook& log) : db_(connection), log_(log) {}

    // Each gives the trimmed value of its row, or its default when there is
    // no row (or the row holds no value).
    std::string getreportlocation() const;   // default ""
    std::string getvisiolocation() const;    // default ""; also "" when the folder is gone
    std::string getvisiobackground() const;  // the background's name; default "Background none"
    std::string getdiagramcolor() const;     // default "False"
    std::string getstartupform() const;      // default "Treeview"

    // Each stores the value exactly as given, adding the row when its key has none.
    void savereportlocation(const std::string& value) const;
    void savevisiolocation(const std::string& value) const;  // the empty value is ignored
    void savediagramcolor(const std::string& value) const;
    void savestartupform(const std::string& value) const;
    // The background row keeps the index in settingvalue and the name in settingvalue2.
    void savevisiobackground(std::int64_t index, const std::string& name) const;

private:
    std::string read(const char* key, const char* column, const char* fallback) const;
    void save(const char* key, const std::string& value) const;

    const db::Connection& db_;
    const LogBook& log_;
};

}  // namespace qm
