// Drawing file paths: names kept as they stand, never leaving their folder.

#include "core/DrawingPath.h"

#include <gtest/gtest.h>

using namespace qm;

// A drawing path is folder/schema/record. The trailing space in "EMPSCHM " is kept, and an empty
// schema adds no folder level.
TEST(DrawingPathTest, BuildsSchemaRecordAndBatchPaths) {
    const std::filesystem::path folder = "/data/visio files";
    EXPECT_EQ(drawingFilePath(folder, "EMPSCHM", "EMPSCHM"), "/data/visio files/EMPSCHM/EMPSCHM.vsdx");
    EXPECT_EQ(drawingFilePath(folder, "EMPSCHM ", "EMPLOYEE"), "/data/visio files/EMPSCHM /EMPLOYEE.vsdx");
    EXPECT_EQ(drawingFilePath("/data/batchjobs/Nightly", "", "EMPSCHM"), "/data/batchjobs/Nightly/EMPSCHM.vsdx");
}

TEST(DrawingPathTest, NamesCannotLeaveTheirFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"A/B", "A_B"}, {"..", "__"}, {".", "_"}, {"../../etc/x", ".._.._etc_x"}, {"a\\b", "a\\b"}, {"...", "..."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(safePathComponent(in), out) << in;
    // Both the schema and the record are cleaned, so neither can step out of "/v".
    EXPECT_EQ(drawingFilePath("/v", "..", "../x"), "/v/__/.._x.vsdx");
}
