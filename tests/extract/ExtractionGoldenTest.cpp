// Whole extractions of the hand-made reports compared with their golden
// dumps, through the library and through qm-tool from a shell.

#include "core/ReportFileCheck.h"
#include "extract/ExtractionRun.h"

#include "TableDump.h"
#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace qm;
using namespace qm::extract;
using qm::test::readFile;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::TempFolder;
using qm::test::TestProgramFolder;

namespace {

// Folder of the hand-made reports and their golden dumps; the sample entry takes its report from
// QM_SAMPLE_REPORT instead, and its dump from this folder.
const std::filesystem::path kData = QM_REPORT_DATA;

// A report paired with the dump expected after extracting it alone into an empty program folder;
// name only labels failure messages.
struct Golden {
    const char* name;
    std::filesystem::path report;
    std::filesystem::path dump;
};
// The tests below pick entries by index (0 sample, 1 orders, 3 wide), so reordering this array
// changes what those tests check.
const std::array<Golden, 5> kGoldens = {{
    {"sample", QM_SAMPLE_REPORT, kData / "empschm.dump"},
    {"orders", kData / "ordschm.text", kData / "ordschm.dump"},
    {"indexes", kData / "idxschm.text", kData / "idxschm.dump"},
    {"wide", kData / "wideschm.text", kData / "wideschm.dump"},
    {"lengths", kData / "lenschm.text", kData / "lenschm.dump"},
}};

// Opens a connection just for this call and runs an interactive extraction, wiping first when
// asked; NoProgress discards the progress calls, and callers that ignore the outcome rely on the
// dump comparison instead.
ExtractionOutcome extract(const TestProgramFolder& program, const std::filesystem::path& report, bool wipe = false) {
    const db::Connection connection = program.open();
    NoProgress progress;
    return ExtractSchemaReport(connection, report, ExtractionOptions::interactive(wipe), progress);
}

// Opens a new connection each time, so the dump reads whatever the extractions have committed.
std::string dumpOf(const TestProgramFolder& program) { return tools::dumpSchemaTables(program.open()); }

// The rows of each table of a dump, in dump order.
using Tables = std::vector<std::pair<std::string, std::vector<std::string>>>;
// Splits a dump into its tables: a line starting with "# " begins a table named by the rest of the
// line, and every other line is a row of the last table begun, so a dump must start with such a
// line.
Tables tablesOf(const std::string& dump) {
    Tables tables;
    std::size_t start = 0;
    while (start < dump.size()) {
        const std::size_t end = dump.find('\n', start);
        // Example: "# A\nr1\n# B\n" gives {("A", {"r1"}), ("B", {})}.
        const std::string line = dump.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("# ")) tables.emplace_back(line.substr(2), std::vector<std::string>());
        else tables.back().second.push_back(line);
    }
    return tables;
}

// The dump whose every table holds the rows of the given dumps' tables, in turn.
std::string joined(const std::vector<Tables>& parts) {
    // Table names and order come from the first part, and each later part is indexed by the same
    // position, so every part must list the same tables in the same order.
    std::string out;
    for (std::size_t t = 0; t < parts.front().size(); ++t) {
        out += "# " + parts.front()[t].first + "\n";
        for (const Tables& part : parts)
            for (const std::string& row : part[t].second) out += row + "\n";
    }
    return out;
}

// Rewrites every line end (CRLF, a lone CR or a lone LF) as end; for example "a\r\nb\rc\n" with
// "\n" gives "a\nb\nc\n".
std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // The LF of a CRLF pair is skipped so the pair yields one line end, not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += end;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Each report is tried with CRLF, LF and CR line ends, each time in a fresh program folder, so the
// dump must equal the golden one exactly whatever the line ends.
TEST(ExtractionGoldenTest, EachReportGivesItsGoldenDumpWhateverItsLineEnds) {
    TempFolder temp;
    for (const Golden& golden : kGoldens) {
        const std::string report = readFile(golden.report);
        // The same temp file name is rewritten for every form.
        for (const char* end : {"\r\n", "\n", "\r"}) {
            TestProgramFolder program;
            const auto file = temp.write("report.text", withLineEnds(report, end));
            EXPECT_TRUE(IsValidReportFile(file)) << golden.name;
            const ExtractionOutcome outcome = extract(program, file);
            EXPECT_EQ(outcome.status, ExtractionStatus::Extracted) << golden.name;
            // The line end is printed as the code of its first character (13 or 10) because the
            // raw characters would not show in the message.
            EXPECT_EQ(dumpOf(program), readFile(golden.dump)) << golden.name << " with line ends " << int(end[0]);
        }
    }
}

// In each table the rows of the schema extracted first come first, which joined rebuilds from the
// two golden dumps.
TEST(ExtractionGoldenTest, SchemasExtractedInTurnKeepEachOthersRows) {
    const Tables sample = tablesOf(readFile(kGoldens[0].dump));
    const Tables orders = tablesOf(readFile(kGoldens[1].dump));
    TestProgramFolder program;
    extract(program, kGoldens[0].report);
    extract(program, kGoldens[1].report);
    EXPECT_EQ(dumpOf(program), joined({sample, orders}));

    // Extracting a schema again replaces its rows (they now come last).
    extract(program, kGoldens[0].report);
    // The sample's old rows are gone and its new rows follow the orders rows in every table.
    EXPECT_EQ(dumpOf(program), joined({orders, sample}));
}

// With the wipe, rows of the earlier schema vanish from every table, schema_details included,
// leaving exactly the orders golden dump.
TEST(ExtractionGoldenTest, TheWipeEmptiesEverySchemaTableSchemaRowsToo) {
    TestProgramFolder program;
    extract(program, kGoldens[0].report);
    extract(program, kGoldens[1].report, true);
    EXPECT_EQ(dumpOf(program), readFile(kGoldens[1].dump));
}

// Runs the built qm-tool through the shell; its dump command must print the same text as the
// golden dump files.
TEST(ExtractionGoldenTest, QmToolExtractThenDumpReproducesTheGoldenDumps) {
    TestProgramFolder program;
    const std::string tool = std::string(QM_TOOL_PATH) + " ";
    const test::CommandResult first =
        runCommand(tool + "extract " + quoted(program.root()) + " " + quoted(kGoldens[1].report));
    ASSERT_EQ(first.status, 0) << first.output;
    // The extract command reports the schema name it read from the report header.
    EXPECT_EQ(first.output, "extracted schema ORDSCHM\n");
    // A record of 300 elements and index sets of sixteen keys, as real schemas have.
    const test::CommandResult second =
        runCommand(tool + "extract " + quoted(program.root()) + " " + quoted(kGoldens[3].report) + " --wipe");
    ASSERT_EQ(second.status, 0) << second.output;

    const test::CommandResult dump = runCommand(tool + "dump " + quoted(program.root()));
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_EQ(dump.output, readFile(kGoldens[3].dump));

    // A run without its report argument, and one with an unknown flag beside a report that does
    // not exist, must both exit nonzero.
    EXPECT_NE(runCommand(tool + "extract " + quoted(program.root())).status, 0);
    EXPECT_NE(runCommand(tool + "extract " + quoted(program.root()) + " x --wipeout").status, 0);
}

}  // namespace
