/*
 * Prints a drawing file on a printer. PrintShownDrawing uses the printer kept from PrinterSetup,
 * or else asks the DefaultPrinter hook for one. It then reads the file, lays out its text with the
 * Qt measurer and passes it to printDrawing. Every failure goes through fail, which writes the
 * error log and shows the message through the UiPort. Only a job the printer accepted brings the
 * confirmation message.
 */
#include "browse/drawing/DrawingPrinting.h"

#include "core/LogBook.h"
#include "core/UiPort.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/model/DrawError.h"
#include "draw/render/DrawingPrint.h"
#include "draw/render/QtTextMeasurer.h"
#include "draw/render/TextBoxLayout.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qm::browse {

// Delegates to the other constructor, with the system default printer as the fallback hook.
DrawingPrinting::DrawingPrinting(UiPort& ui, const LogBook& log) : DrawingPrinting(ui, log, systemDefaultPrinter) {}

DrawingPrinting::DrawingPrinting(UiPort& ui, const LogBook& log, DefaultPrinter defaultPrinter)
    : ui_(ui), log_(log), defaultPrinter_(std::move(defaultPrinter)) {}

DrawingPrinting::~DrawingPrinting() = default;

std::unique_ptr<QPrinter> DrawingPrinting::systemDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void DrawingPrinting::PrinterSetup(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog opens on the printer picked last time, if there is one.
    if (chosen_) printer->setPrinterName(chosen_->printerName());
    QPrintDialog dialog(printer.get(), parent);
    // A cancelled dialog throws away the new printer and keeps the earlier choice.
    if (dialog.exec() == QDialog::Accepted) chosen_ = std::move(printer);
}

void DrawingPrinting::setChosenPrinter(std::unique_ptr<QPrinter> printer) { chosen_ = std::move(printer); }

void DrawingPrinting::fail(const std::string& module, const std::string& reason) const {
    log_.WriteToErrorLog(module, "PrintDocument", reason, 0, true, "The drawing could not be printed: " + reason, 16,
                         ui_);
}

bool DrawingPrinting::PrintShownDrawing(const std::string& path, const std::string& module) {
    // fallback owns a default printer for this call only; the chosen printer stays owned by
    // chosen_.
    std::unique_ptr<QPrinter> fallback;
    QPrinter* printer = chosen_.get();
    if (!printer) {
        // An empty hook leaves printer null, which fails just below.
        if (defaultPrinter_) fallback = defaultPrinter_();
        printer = fallback.get();
    }
    if (!printer) {
        fail(module, "no printer is set up. Choose one with Printer Setup... or set a default printer.");
        return false;
    }
    draw::RenderedDrawing drawing;
    try {
        drawing = draw::readDrawingFile(path);
    } catch (const draw::DrawError& error) {
        fail(module, error.what());
        return false;
    }
    const draw::QtTextMeasurer measurer;
    // Text is laid out with the Qt measurer before the pages go to the printer.
    draw::layoutText(drawing, measurer);
    if (!draw::printDrawing(drawing, *printer)) {
        // A printer that writes to a file is named by that file rather than by the printer's name.
        const QString name = printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName();
        fail(module, "the printer did not accept the job (" + name.toStdString() + ").");
        return false;
    }
    ui_.inform("Visio document has been sent to the Print");
    return true;
}

}  // namespace qm::browse
