#pragma once
// The attribute card of a record shape: the record name, then the record id,
// lengths and location mode, the location key and duplicates flag, and the
// area name, under dashed rules, written as formatted text runs.

#include <string>

namespace qm { class UiPort; }

namespace qm::draw {

class Shape;

// The Record_Details fields the card shows; a null column arrives as " ".
struct RecordShapeFields {
    std::string Recordname, tableid, rectype, reclen, recmode, reckey, dn, areaname;
};

// Appends the card to the shape's text. The first failing step ends it with
// what was written so far; the failure is shown only while the shape's
// application lets messages show (AlertResponse 0).
void FormatRecordShapeText(Shape& shape, const RecordShapeFields& fields, UiPort& ui);

// The error of a text routine, shown only while alerts are not answered automatically.
void ReportTextFailure(Shape& shape, const std::string& description, UiPort& ui);

}  // namespace qm::draw
