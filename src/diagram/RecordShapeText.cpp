/*
 * Writes a record shape's attribute card as text runs appended to the shape's text. Each run has
 * its own colour and size, and all are bold. A failure stops the runs and goes to
 * ReportTextFailure, which shows it only when the application's alert response is 0.
 */
#include "diagram/RecordShapeText.h"

#include "core/UiPort.h"
#include "draw/model/Application.h"
#include "draw/model/Characters.h"
#include "draw/model/Document.h"
#include "draw/model/Shape.h"

#include <exception>

namespace qm::draw {

namespace {

constexpr const char* kRule = "----------------------------------------------------";
constexpr const char* kSeparator = " | ";
constexpr int kRed = 2, kBlack = 0, kBlue = 4, kBold = 1;

struct Run {
    std::string text;
    int colour;
    int size;
};

}  // namespace

void ReportTextFailure(Shape& shape, const std::string& description, UiPort& ui) {
    try {
        if (shape.application().alertResponse() == 0) ui.inform(description);
    } catch (...) {
    }
}

void FormatRecordShapeText(Shape& shape, const RecordShapeFields& f, UiPort& ui) {
    const std::string lf = "\n";
    // Example: record "EMPLOYEE" gets a red 10 pt first line, then 8 pt black rules and separators
    // between blue values.
    const Run runs[] = {
        {f.Recordname, kRed, 10},
        {lf + kRule, kBlack, 8},
        {lf + f.tableid, kBlue, 8},
        {kSeparator, kBlack, 8},
        {f.rectype, kBlue, 8},
        {kSeparator, kBlack, 8},
        {f.reclen, kBlue, 8},
        {kSeparator, kBlack, 8},
        {f.recmode, kBlue, 8},
        {lf + kRule, kBlack, 8},
        {lf + f.reckey + kSeparator + f.dn, kBlue, 8},
        {lf + kRule, kBlack, 8},
        {lf + f.areaname, kBlue, 8},
    };
    try {
        Characters chars = shape.characters();
        for (const Run& run : runs) {
            // Moving the range's start to its end makes setText append rather than replace. It
            // also leaves the range over the new run for the properties set next.
            chars.setBegin(chars.end());
            chars.setText(run.text);
            chars.setCharProps(kCharColor, run.colour);
            chars.setCharProps(kCharStyle, kBold);
            chars.setCharProps(kCharSize, run.size);
        }
        // Only the area-name line, the range still covering it.
        chars.setCharProps(kCharFont, chars.document().font("Times New Roman").id);
    } catch (const std::exception& e) {
        ReportTextFailure(shape, e.what(), ui);
    }
}

}  // namespace qm::draw
