/*
 * Exercises the report check, which accepts a file only when a line has a record name placed right
 * after the "RECORD NAME........ " marker. It accepts CRLF, lone CR and LF line ends. Each case
 * writes the same file name again in one temporary folder before checking it. Further tests cover
 * the optional callback that runs while lines are scanned, and FileExistsByDir, which answers only
 * for ordinary files at exactly the given path.
 */
#include "core/ReportFileCheck.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::TempFolder;

namespace {

// The marker ends with one blank, so the name must start right after that blank.
const std::string kMarker = "RECORD NAME........ ";

// If the first marker line has a name field of only blanks, the file is refused even when a later
// line is good. A single extra blank before the name fails only when no later line has the name
// directly after the marker.
TEST(ReportFileCheckTest, AcceptsOnlyAFirstRecordNameFollowedDirectlyByItsMarker) {
    struct Case {
        const char* what;
        std::string content;
        bool valid;
    } cases[] = {
        {"report line with further columns", "  SCHEMA REPORT\r\n " + kMarker + "EMPLOYEE        RECORD ID..... 0415\r\n", true},
        {"lone CR line ends", "HEADER\r " + kMarker + "DEPARTMENT\r", true},
        {"first name line empty after marker", kMarker + "\n" + kMarker + "EMPLOYEE\n", false},
        {"first name line only blanks", kMarker + "               x\n" + kMarker + "EMPLOYEE\n", false},
        {"extra blank, no direct line", kMarker + " EMPLOYEE\n", false},
        {"extra blank, later direct line", kMarker + " EMPLOYEE\nother\n" + kMarker + "EMPLOYEE\n", true},
        {"marker in lower case", "record name........ EMPLOYEE\n", false},
        {"empty file", "", false},
        {"no record line", "SCHEMA NAME........ EMPSCHM\n", false},
        {"name of 20 characters", kMarker + "ABCDEFGHIJKLMNOPQRST\n", true},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const auto file = temp.write("report.txt", c.content);
        EXPECT_EQ(IsValidReportFile(file), c.valid) << c.what;
    }
    // A missing path and a folder are both reported as not valid, without an exception.
    EXPECT_FALSE(IsValidReportFile(temp / "missing.txt"));
    EXPECT_FALSE(IsValidReportFile(temp.path()));
}

TEST(ReportFileCheckTest, YieldsWhileScanning) {
    TempFolder temp;
    // Three lines, with the marker and name on the third, so each scan reads three lines.
    const auto file = temp.write("r.txt", "a\nb\n" + kMarker + "EMP\n");
    int calls = 0;
    EXPECT_TRUE(IsValidReportFile(file, [&] { ++calls; }));
    EXPECT_EQ(calls, 6);  // three lines to the name, three again to find it
}

TEST(ReportFileCheckTest, FileExistsByDirCountsOrdinaryFilesAtTheExactPath) {
    TempFolder temp;
    const auto plain = temp.write("report.txt", "x");
    const auto readOnly = temp.write("ro.txt", "x");
    // Only the owner may read this file; it still counts, so existence does not depend on write
    // permission.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const auto dotted = temp.write(".dotted.txt", "x");
    EXPECT_TRUE(FileExistsByDir(plain));
    EXPECT_TRUE(FileExistsByDir(readOnly));
    EXPECT_TRUE(FileExistsByDir(dotted));  // a name that begins with a dot is a file all the same
    EXPECT_FALSE(FileExistsByDir(temp.path()));
    EXPECT_FALSE(FileExistsByDir(temp / "missing.txt"));
    EXPECT_FALSE(FileExistsByDir(temp / "*.txt"));  // no wildcard expansion
    // An empty path gives false, not an error.
    EXPECT_FALSE(FileExistsByDir(""));
}

}  // namespace
