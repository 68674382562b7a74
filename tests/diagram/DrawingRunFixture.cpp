/*
 * Row helpers for the fixture's schema database and a reader for the text of a saved drawing. The
 * helpers insert through bound parameters, so names go into the database exactly as given.
 */
#include "DrawingRunFixture.h"

#include "draw/format/DrawingFileReader.h"
#include "draw/model/TextCodec.h"

namespace qm::draw::test {

// The card fields get fixed values; only schema, name and next step vary, and next defaults to
// null.
void DrawingRunFixture::addRecord(const std::string& schema, const std::string& name, db::Param next) const {
    db.execute(
        "INSERT INTO Record_Details (schemaname, Recordname, recordtype, next_step, tableid, rectype, reclen, "
        "Recmode, reckey, dn, areaname) VALUES (?, ?, 'Record', ?, '4001', 'F', '120', 'CALC', 'EMP-ID', 'DN', "
        "'EMP-AREA')",
        {schema, name, next});
}

void DrawingRunFixture::addEntry(const std::string& schema, const std::string& name) const {
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {schema, name});
}

void DrawingRunFixture::addSet(const std::string& schema, const std::string& owner, const std::string& member,
                               const std::string& set, const std::string& linkage) const {
    // set is quoted as a column name because SET is an SQL keyword.
    db.execute("INSERT INTO Connection_Details (schemaname, Recordname, next_step, \"set\", connection) "
               "VALUES (?, ?, ?, ?, ?)",
               {schema, owner, member, set, linkage});
}

std::vector<std::string> DrawingRunFixture::shapeNames() const {
    std::vector<std::string> names;
    for (const auto& s : page.shapes()) names.push_back(s->name());
    return names;
}

// Only text boxes on the first page are read, and each run is followed by a newline. at(0) throws
// when the drawing has no page.
std::string drawnText(const std::filesystem::path& file) {
    std::u32string text;
    const RenderedDrawing drawing = readDrawingFile(file);
    for (const auto& item : drawing.pages.at(0).items)
        if (const auto* box = std::get_if<TextBox>(&item))
            for (const auto& p : box->paragraphs)
                for (const auto& r : p.runs) text += r.text + U"\n";
    return toUtf8(text);
}

}  // namespace qm::draw::test
