/*
 * Reads and writes named rows of the ApplicationSetting table through one query that picks the
 * lowest-rowid row for a name. Reads trim the chosen column or fall back to a default. Saves
 * update that row's settingvalue, or insert a new row when the name has none. When a name has
 * several rows, only the first is read or changed and the others are left alone.
 */
#include "core/SettingsStore.h"

#include "core/Database.h"
#include "core/LogBook.h"
#include "core/TextUtil.h"

#include <filesystem>

namespace qm {

namespace {
constexpr const char* kFirstRow =
    "SELECT rowid, settingvalue, settingvalue2 FROM ApplicationSetting WHERE settingname = ? ORDER BY rowid LIMIT 1";
}

std::string SettingsStore::read(const char* key, const char* column, const char* fallback) const {
    const db::Result rows = db_.query(kFirstRow, {std::string(key)});
    // Only a missing row or a null column gives the default; a stored empty or all-space value
    // comes back as "" after trimming, not as the default.
    if (rows.empty() || rows.front().isNull(column)) return fallback;
    return trimBlanks(rows.front().text(column));
}

void SettingsStore::save(const char* key, const std::string& value) const {
    const db::Result rows = db_.query(kFirstRow, {std::string(key)});
    if (rows.empty()) {
        db_.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES (?, ?)",
                    {std::string(key), value});
    } else {
        // The rowid is read as text and converted back to an integer with stoll, so it binds as a
        // number in the key.
        db_.execute("UPDATE ApplicationSetting SET settingvalue = ? WHERE rowid = ?",
                    {value, std::stoll(rows.front().text("rowid"))});
    }
}

std::string SettingsStore::getreportlocation() const { return read("ReportLocation", "settingvalue", ""); }

std::string SettingsStore::getvisiolocation() const {
    log_.WriteProcessLog("Common module", "getvisiolocation", "Now in the function.....getvisiolocation");
    std::string folder = read("visiolocation", "settingvalue", "");
    std::error_code ec;
    // A stored folder that is no longer a directory, or whose check fails, is reported as empty.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) folder.clear();
    log_.WriteProcessLog("Common module", "getvisiolocation", "visio location....." + folder);
    return folder;
}

std::string SettingsStore::getvisiobackground() const {
    // The background is read from settingvalue2, the name, while its save also keeps the index in
    // settingvalue.
    return read("visiobackground", "settingvalue2", "Background none");
}

std::string SettingsStore::getdiagramcolor() const { return read("DiagramColor", "settingvalue", "False"); }

std::string SettingsStore::getstartupform() const { return read("startupform", "settingvalue", "Treeview"); }

void SettingsStore::savereportlocation(const std::string& value) const { save("ReportLocation", value); }

void SettingsStore::savevisiolocation(const std::string& value) const {
    // An empty value leaves any stored folder as it is rather than clearing it.
    if (value.empty()) return;
    save("visiolocation", value);
}

void SettingsStore::savediagramcolor(const std::string& value) const { save("DiagramColor", value); }

void SettingsStore::savestartupform(const std::string& value) const { save("startupform", value); }

void SettingsStore::savevisiobackground(std::int64_t index, const std::string& name) const {
    const db::Result rows = db_.query(kFirstRow, {std::string("visiobackground")});
    if (rows.empty()) {
        db_.execute("INSERT INTO ApplicationSetting (settingname, settingvalue, settingvalue2) VALUES (?, ?, ?)",
                    {std::string("visiobackground"), index, name});
    } else {
        db_.execute("UPDATE ApplicationSetting SET settingname = ?, settingvalue = ?, settingvalue2 = ? WHERE rowid = ?",
                    {std::string("visiobackground"), index, name, std::stoll(rows.front().text("rowid"))});
    }
}

}  // namespace qm
