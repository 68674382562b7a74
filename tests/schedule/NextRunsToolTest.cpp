// `qm-tool next-runs` from a shell.

#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the built tool with next-runs and the given arguments through a shell. It returns the
// captured output and, when status is given, the exit status. Callers single-quote the rule so its
// spaces and quotes reach the tool as one argument.
std::string run(const std::string& arguments, int* status = nullptr) {
    const auto result = qm::test::runCommand(std::string(QM_TOOL_PATH) + " next-runs " + arguments);
    if (status) *status = result.status;
    return result.output;
}

// Each printed line is computed from the one before it. In the second case the rule ends on 17
// January, so the run after the 17th is --now minus one hour.
TEST(NextRunsToolTest, PrintsEachRunComputedFromTheOneBefore) {
    EXPECT_EQ(run("--rule '<schedule Occurrence=\"1\" Occurs_WeeklyNum=\"2\" Monday=\"1\" Thursday=\"1\" "
                  "Freq_Once_Hr=\"9\" Freq_Once_Min=\"30\" Duration_End_Option=\"1\"/>' "
                  "--last '2009-01-14 10:00:00' --count 3 --now 2009-01-01"),
              "2009-01-15 09:30:00\n2009-01-26 09:30:00\n2009-01-29 09:30:00\n");
    EXPECT_EQ(run("--rule '<schedule Freq_Once_Hr=\"8\" Duration_End_Year=\"2009\" Duration_End_Month=\"1\" "
                  "Duration_End_Day=\"17\"/>' --last '2009-01-16 08:00:00' --count 2 --now '2009-01-01 12:00:00'"),
              "2009-01-17 08:00:00\n2009-01-01 11:00:00\n");
}

// Text that is not a schedule element, a last time in another form, and a missing --last each give
// a nonzero exit status.
TEST(NextRunsToolTest, RefusesWhatIsNotARule) {
    int status = 0;
    EXPECT_NE(run("--rule '<broken' --last 2009-01-01 --count 1", &status).find("not a schedule element"),
              std::string::npos);
    EXPECT_NE(status, 0);
    run("--rule '<schedule/>' --last 16/01/2009 --count 1", &status);
    EXPECT_NE(status, 0);
    run("--rule '<schedule/>' --count 1", &status);
    EXPECT_NE(status, 0);
}

}  // namespace
