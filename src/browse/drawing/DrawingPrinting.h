#pragma once
// Printing of the drawing a window shows (the tree and isolation windows'
// PRINT): every page of the drawing file goes to the printer chosen with
// "Printer Setup..." or, without one, to the system's default printer, with
// no dialog. The user hears "Visio document has been sent to the Print" only
// when the printer took the job; any failure shows an error box and goes to
// the error log. The file itself is only read.

#include <functional>
#include <memory>
#include <string>

class QPrinter;
class QWidget;

namespace qm {
class LogBook;
class UiPort;
}  // namespace qm

namespace qm::browse {

class DrawingPrinting {
public:
    // The system's default printer, or null when none is set up.
    using DefaultPrinter = std::function<std::unique_ptr<QPrinter>()>;

    DrawingPrinting(UiPort& ui, const LogBook& log);
    DrawingPrinting(UiPort& ui, const LogBook& log, DefaultPrinter defaultPrinter);
    ~DrawingPrinting();
    DrawingPrinting(const DrawingPrinting&) = delete;
    DrawingPrinting& operator=(const DrawingPrinting&) = delete;

    // "Printer Setup...": the printer dialog; a printer chosen there serves
    // every later print.
    void PrinterSetup(QWidget* parent);
    void setChosenPrinter(std::unique_ptr<QPrinter> printer);
    QPrinter* chosenPrinter() const { return chosen_.get(); }

    // Prints the drawing file at path; module names the window in the error
    // log. True when the printer accepted the job.
    bool PrintShownDrawing(const std::string& path, const std::string& module);

    static std::unique_ptr<QPrinter> systemDefaultPrinter();

private:
    void fail(const std::string& module, const std::string& reason) const;

    UiPort& ui_;
    const LogBook& log_;
    DefaultPrinter defaultPrinter_;
    std::unique_ptr<QPrinter> chosen_;
};

}  // namespace qm::browse
