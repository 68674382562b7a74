/*
 * Tests the INI helpers, each on its own file in a temporary folder. ReadINI looks up a section
 * and key without regard to case, trims the value and removes its surrounding quotes; it gives ""
 * for anything missing. WriteINI changes a file in place and keeps every other line and its line
 * endings. writeINIKey does the same write and also reports whether it succeeded.
 */
#include "core/IniFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::readFile;
using qm::test::TempFolder;

namespace {

// The sample has CRLF line endings, a comment line, spaces around a value, a quoted value and a
// value that itself contains "=".
const std::string kSample =
    "; the program's own settings\r\n"
    "[Skins]\r\n"
    "UseSkins = True \r\n"
    "SkinScheme=Blue Steel\r\n"
    "\r\n"
    "[mdiMainMenu]\r\n"
    "Left=120\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Formula=a=b\r\n";

TEST(IniFileTest, ReadsMatchSectionAndKeyWithoutCase) {
    TempFolder temp;
    const auto file = temp.write("Local.Ini", kSample);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Skins", "UseSkins", "True"},          {"SKINS", "skinscheme", "Blue Steel"},
        {"mdimainmenu", "LEFT", "120"},         {"mdiMainMenu", "Quoted", "  padded  "},
        {"mdiMainMenu", "Formula", "a=b"},      {"Skins", "Missing", ""},
        {"NoSection", "UseSkins", ""},          {"Skins", "the program's own settings", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadINI(c.section, c.key, file), c.expected) << c.section << "/" << c.key;
    // A missing file and an empty path both read as "".
    EXPECT_EQ(ReadINI("Skins", "UseSkins", temp / "missing.ini"), "");
    EXPECT_EQ(ReadINI("Skins", "UseSkins", ""), "");
}

TEST(IniFileTest, LongValuesReadAsTheirFirst254Characters) {
    TempFolder temp;
    const auto file = temp.write("a.ini", "[S]\nK=" + std::string(300, 'x') + "\n");
    // 300 characters come back as the first 254.
    EXPECT_EQ(ReadINI("S", "K", file), std::string(254, 'x'));
}

TEST(IniFileTest, WritesReplaceInPlaceAddToSectionOrAddSectionAndKeepOtherLines) {
    TempFolder temp;
    const auto file = temp.write("Local.Ini", kSample);
    // The key is matched without regard to case and rewritten in its own spelling, so "UseSkins ="
    // keeps its space and only the value changes.
    WriteINI("skins", "USESKINS", "False", file);
    WriteINI("Skins", "NewKey", "7", file);
    WriteINI("frmColors", "Left", "300", file);
    // The new key goes after the last key of its section, ahead of the blank line. The new section
    // goes at the end, and every line keeps its CRLF.
    EXPECT_EQ(readFile(file),
              "; the program's own settings\r\n"
              "[Skins]\r\n"
              "UseSkins =False\r\n"
              "SkinScheme=Blue Steel\r\n"
              "NewKey=7\r\n"
              "\r\n"
              "[mdiMainMenu]\r\n"
              "Left=120\r\n"
              "Quoted=\"  padded  \"\r\n"
              "Formula=a=b\r\n"
              "[frmColors]\r\n"
              "Left=300\r\n");
    EXPECT_EQ(ReadINI("Skins", "UseSkins", file), "False");
    EXPECT_EQ(ReadINI("frmColors", "Left", file), "300");
}

TEST(IniFileTest, WriteCreatesAMissingFileButNeverAFolderOrOnAnEmptyPath) {
    TempFolder temp;
    WriteINI("S", "K", "V", temp / "new.ini");
    EXPECT_EQ(ReadINI("S", "K", temp / "new.ini"), "V");
    // WriteINI makes a missing file but not a missing folder, and it does not fail.
    WriteINI("S", "K", "V", temp / "nofolder" / "new.ini");
    EXPECT_FALSE(std::filesystem::exists(temp / "nofolder"));
    EXPECT_NO_THROW(WriteINI("S", "K", "V", ""));
}

TEST(IniFileTest, ReadOnlyFileIsLeftAsItWasAndTheCheckedWriteSaysSo) {
    // The read-only mark holds for every user, the superuser included.
    TempFolder temp;
    const auto file = temp.write("ro.ini", "[S]\nK=old\n");
    EXPECT_TRUE(writeINIKey("S", "K", "mid", file));
    // The file is made read-only for its owner.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // WriteINI gives no sign that the write failed, while writeINIKey returns false for it.
    WriteINI("S", "K", "new", file);
    EXPECT_FALSE(writeINIKey("S", "K", "new", file));
    EXPECT_EQ(ReadINI("S", "K", file), "mid");
    // A missing folder and an empty path also make writeINIKey return false.
    EXPECT_FALSE(writeINIKey("S", "K", "V", temp / "nofolder" / "new.ini"));
    EXPECT_FALSE(writeINIKey("S", "K", "V", ""));
}

}  // namespace
