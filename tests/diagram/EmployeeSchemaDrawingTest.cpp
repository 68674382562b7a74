// A schema shaped like the employee demonstration database, drawn whole in
// every layout style with the real fonts: EMPLOYEE carries four index
// callouts and is the member of two sets from two owners, every set label
// has four lines as real ones do. Read back from the saved file, no leader
// runs through another callout, no label has another set's line through
// it, and no two lines run side by side too close to tell apart.

#include "DrawingRunFixture.h"

#include "core/AppState.h"
#include "core/RunLock.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/render/QtTextMeasurer.h"
#include "drawcheck/DrawingCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

// Fixture holding schema EMPSCHM. The constructor fills the fixture's database with twelve
// records, the twelve sets in sets, four EMPLOYEE indexes and one JOB index; drawAndCheck draws
// that schema in one layout style and measures the saved file.
class EmployeeSchemaDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    EmployeeSchemaDrawingTest() {
        const std::string s = "EMPSCHM";
        // One row per set: owner, member, set name, then the three lines that follow the name in
        // its label.
        struct Set {
            const char *owner, *member, *name, *pointers, *membership, *order;
        };
        const Set sets[] = {
            {"DEPARTMENT", "EMPLOYEE", "DEPT-EMPLOYEE", "NEXT 1 PRIOR 2 OWNER 3", "OPTIONAL AUTOMATIC", "SORTED BY EMP-NAME-0415"},
            {"OFFICE", "EMPLOYEE", "OFFICE-EMPLOYEE", "NEXT 1 PRIOR 2 OWNER 3", "OPTIONAL AUTOMATIC", "SORTED BY EMP-NAME-0415"},
            {"EMPLOYEE", "COVERAGE", "EMP-COVERAGE", "NEXT 1 PRIOR 2", "MANDATORY AUTOMATIC", "FIRST"},
            {"EMPLOYEE", "EMPOSITION", "EMP-EMPOSITION", "NEXT 4 PRIOR 5 OWNER 6", "MANDATORY AUTOMATIC", "FIRST"},
            {"JOB", "EMPOSITION", "JOB-EMPOSITION", "NEXT 7 PRIOR 8 OWNER 9", "OPTIONAL MANUAL", "NEXT"},
            {"EMPLOYEE", "EXPERTISE", "EMP-EXPERTISE", "NEXT 6 PRIOR 7 OWNER 8", "MANDATORY AUTOMATIC", "SORTED BY SKILL-LEVEL"},
            {"SKILL", "EXPERTISE", "SKILL-EXPERTISE", "NEXT 9 PRIOR 10 OWNER 11", "MANDATORY AUTOMATIC", "SORTED BY SKILL-LEVEL"},
            {"EMPLOYEE", "STRUCTURE", "MANAGES", "NEXT 8 PRIOR 9", "MANDATORY AUTOMATIC", "FIRST"},
            {"EMPLOYEE", "STRUCTURE", "REPORTS-TO", "NEXT 10 PRIOR 11 OWNER 12", "OPTIONAL MANUAL", "LAST"},
            {"COVERAGE", "HOSPITAL-CLAIM", "COVERAGE-CLAIMS", "NEXT 1 PRIOR 2", "MANDATORY AUTOMATIC", "LAST"},
            {"COVERAGE", "DENTAL-CLAIM", "COVERAGE-DENTAL", "NEXT 3 PRIOR 4", "MANDATORY AUTOMATIC", "LAST"},
            {"INS-PLAN", "COVERAGE", "PLAN-COVERAGE", "NEXT 5 PRIOR 6 OWNER 7", "OPTIONAL MANUAL", "NEXT"},
        };
        // Maps each owner to its comma-separated member list with no duplicates. EMPLOYEE gets
        // "COVERAGE,EMPOSITION,EXPERTISE,STRUCTURE": MANAGES and REPORTS-TO both name STRUCTURE,
        // but it is listed once.
        std::map<std::string, std::string> members;
        for (const Set& set : sets) {
            std::string& list = members[set.owner];
            // Wrapping both the list and the name in commas means a member is found only as a
            // whole entry, never as part of a longer name.
            if (("," + list + ",").find("," + std::string(set.member) + ",") == std::string::npos)
                list += (list.empty() ? "" : ",") + std::string(set.member);
        }
        // These five records own sets but are no set's member, so they are the entry records.
        for (const char* entry : {"DEPARTMENT", "OFFICE", "JOB", "SKILL", "INS-PLAN"}) addEntry(s, entry);
        for (const char* record : {"DEPARTMENT", "OFFICE", "JOB", "SKILL", "INS-PLAN", "EMPLOYEE", "COVERAGE", "EMPOSITION",
                                   "EXPERTISE", "STRUCTURE", "HOSPITAL-CLAIM", "DENTAL-CLAIM"}) {
            auto it = members.find(record);
            // A record that owns no set, such as HOSPITAL-CLAIM, gets a default Param instead of a
            // member list.
            addRecord(s, record, it == members.end() ? db::Param{} : db::Param{it->second});
        }
        // The label's three lines are joined with CRLF; with the set name drawn above them, each
        // label has four lines.
        for (const Set& set : sets)
            addSet(s, set.owner, set.member, set.name,
                   std::string(set.pointers) + "\r\n" + set.membership + "\r\n" + set.order);
        // Each row holds the index name, two sort keys and the duplicates option. EMP-SSN-NDX
        // sorts on one key only.
        const char* indexes[][4] = {{"EMP-NAME-NDX", "EMP-LAST-NAME-0415", "EMP-FIRST-NAME-0415", "DUPLICATES LAST"},
                                    {"EMP-START-NDX", "START-YEAR-0415", "START-MONTH-0415", "DUPLICATES FIRST"},
                                    {"EMP-SSN-NDX", "SS-NUMBER-0415", "", "DUPLICATES NOT ALLOWED"},
                                    {"EMP-ZIP-NDX", "EMP-ZIP-FIRST-FIVE-0415", "EMP-ZIP-LAST-FOUR-0415", "DUPLICATES LAST"}};
        // Recordname holds the index name and next_step holds the record it belongs to; all four
        // rows go to EMPLOYEE.
        for (const auto& index : indexes)
            db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1, sortkey2, "
                       "sortorder2, sortoption) VALUES (?, ?, 'EMPLOYEE', ?, 'ASC', ?, 'ASC', ?)",
                       {s, index[0], index[1], index[2], index[3]});
        // The JOB index makes the fifth callout that the test expects.
        db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1, sortoption) "
                   "VALUES (?, 'JOB-TITLE-NDX', 'JOB', 'TITLE-0440', 'ASC', 'DUPLICATES NOT ALLOWED')",
                   {s});
    }

    // Draws EMPSCHM in the given style into its own style-numbered .vsdx under the program root,
    // so no style overwrites another's file, and returns the figures measured from that file. A
    // failed draw is reported, but checking still runs.
    drawcheck::DrawingFigures drawAndCheck(std::int16_t style) {
        const fs::path file = program.root() / ("style" + std::to_string(style) + ".vsdx");
        // The style reaches the run only through the lambda that returns the captured value.
        DrawVisioDiagram run({ui, settings, db, log, appState, tree, progress, fonts, random, lock,
                              program.folder().visioFiles(), program.folder().temp(), {},
                              [style] { return style; }, {}, {}, {}});
        EXPECT_EQ(run.drawSchemaFile("EMPSCHM", file, false).failure, "");
        return drawcheck::checkDrawing(file);
    }

    // These fill the run's slots that the fixture does not provide. Tree and progress do nothing,
    // and QtTextMeasurer measures with the real fonts, so label sizes match what is drawn.
    AppState appState;
    RunLock lock;
    NoTreeNodes tree;
    NoDrawingProgress progress;
    QtTextMeasurer fonts;
};

TEST_F(EmployeeSchemaDrawingTest, CalloutsLabelsAndLinesStayClearOfEachOtherInEveryStyle) {
    // Styles 0 to 7 each get a fresh run and their own file.
    for (std::int16_t style = 0; style <= 7; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const drawcheck::DrawingFigures f = drawAndCheck(style);
        // One card per record, five callouts (four EMPLOYEE indexes plus JOB-TITLE-NDX) and one
        // label per set.
        EXPECT_EQ(f.cards, 12);
        EXPECT_EQ(f.callouts, 5);
        EXPECT_EQ(f.labels, 12);
        EXPECT_EQ(f.calloutsStruck, 0);
        EXPECT_EQ(f.labelsCrossed, 0);
        EXPECT_EQ(f.closeRuns, 0);
        // describe prints every measured figure when the drawing is judged unreadable.
        EXPECT_TRUE(f.readable()) << drawcheck::describe(f);
    }
}

}  // namespace
