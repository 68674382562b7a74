// Printing the drawing a window shows: to a PDF printer, read back with
// pdftotext, and the failures the user must hear about.

#include "browse/drawing/DrawingPrinting.h"

#include "SampleDrawingFile.h"
#include "ShellCommand.h"
#include "BrowseWindowFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPrinter>

#include <fstream>

using namespace qm;
using namespace qm::browse;
using ::testing::HasSubstr;

namespace {

// The printer writes a PDF to the given file instead of going to a device, so a test can read the
// printed pages back.
std::unique_ptr<QPrinter> pdfPrinter(const std::filesystem::path& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    return printer;
}

// The fixture supplies the logs, the recorded message boxes and the program folder. The sample
// drawing is written under the drawings folder before each test.
class DrawingPrintingTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    // No system printer unless a test gives one.
    DrawingPrinting printing{ui, log, [] { return std::unique_ptr<QPrinter>(); }};
    std::filesystem::path drawing = test::writeSampleDrawing(program.root() / "visio files" / "S" / "S.vsdx");
};

TEST_F(DrawingPrintingTest, EveryPageGoesToTheChosenPrinterAndTheFileStaysAsItWas) {
    const auto pdf = program.root() / "printed.pdf";
    printing.setChosenPrinter(pdfPrinter(pdf));
    // Size and write time are taken before printing, so the test can show afterwards that printing
    // left the drawing file unchanged.
    const auto size = std::filesystem::file_size(drawing);
    const auto time = std::filesystem::last_write_time(drawing);

    EXPECT_TRUE(printing.PrintShownDrawing(drawing.string(), "frmTreeview"));

    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Visio document has been sent to the Print");
    EXPECT_EQ(ui.boxes()[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui.boxes()[0].icon, Icon::None);
    // With "-" as its output, pdftotext writes the text to standard output, where the sample's
    // record, set and title names are searched for.
    const std::string text = test::runCommand(std::string(PDFTOTEXT_PATH) + " " + test::quoted(pdf) + " -").output;
    for (const char* name : {"EMPLOYEE", "DEPARTMENT", "EMP-DEPT", "EMPDEMO"})
        EXPECT_THAT(text, HasSubstr(name));
    EXPECT_EQ(std::filesystem::file_size(drawing), size);
    EXPECT_EQ(std::filesystem::last_write_time(drawing), time);
}

TEST_F(DrawingPrintingTest, TheSystemDefaultPrinterServesWhenNoneWasChosen) {
    const auto pdf = program.root() / "default.pdf";
    // No printer is chosen here, so the printer comes from the factory given at construction.
    DrawingPrinting withDefault{ui, log, [&] { return pdfPrinter(pdf); }};
    EXPECT_TRUE(withDefault.PrintShownDrawing(drawing.string(), "frm_IsolateView"));
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(DrawingPrintingTest, AFailedPrintShowsAnErrorBoxAndWritesTheErrorLog) {
    const auto damaged = program.root() / "damaged.vsdx";
    // A file with the drawing extension but plain text inside it, used for the unreadable case.
    std::ofstream(damaged) << "not a drawing";
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::filesystem::path file;
        std::string said;
    };
    // The cases run in order on one printing object, so each setUp replaces the printer the case
    // before chose. The first case runs with none chosen, and the fixture's factory returns no
    // printer.
    const std::vector<Case> cases = {
        {"no printer", [] {}, drawing, "no printer is set up"},
        {"unwritable output", [&] { printing.setChosenPrinter(pdfPrinter(program.root() / "none" / "x.pdf")); },
         drawing, "the printer did not accept the job"},
        {"unreadable drawing", [&] { printing.setChosenPrinter(pdfPrinter(program.root() / "y.pdf")); }, damaged,
         "Not a drawing file"},
    };
    for (const Case& c : cases) {
        c.setUp();
        const std::size_t before = ui.boxes().size();
        EXPECT_FALSE(printing.PrintShownDrawing(c.file.string(), "frmTreeview")) << c.what;
        // Boxes pile up across cases, so the count is compared with the count before this case:
        // exactly one new box per failure.
        ASSERT_EQ(ui.boxes().size(), before + 1) << c.what;
        EXPECT_EQ(ui.boxes().back().title, "Error...") << c.what;
        EXPECT_THAT(ui.boxes().back().text, HasSubstr("The drawing could not be printed: ")) << c.what;
        EXPECT_THAT(ui.boxes().back().text, HasSubstr(c.said)) << c.what;
        EXPECT_THAT(test::readFile(log.errorLogPath()), HasSubstr(c.said)) << c.what;
    }
    // No case may have shown the success message.
    for (const auto& box : ui.boxes()) EXPECT_NE(box.text, "Visio document has been sent to the Print");
}

}  // namespace
