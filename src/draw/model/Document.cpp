/*
 * Owns a document's pages and masters through unique pointers, hands out references to them, and
 * numbers each new one from a per-document counter. Masters and fonts are looked up by name
 * without regard to letter case.
 */
#include "draw/model/Document.h"

#include "core/TextUtil.h"
#include "draw/model/DrawError.h"
#include "draw/format/VsdxWriter.h"

namespace qm::draw {

// CharProps font values are checked against these IDs, 0 to 3, through fontById.
Document::Document(Application& application, Kind kind, std::string name)
    : application_(&application), kind_(kind), name_(std::move(name)) {
    // The fonts the drawings use; Arial is the default text font.
    fonts_ = {{0, "Arial"}, {1, "Times New Roman"}, {2, "Courier New"}, {3, "Symbol"}};
}

Page& Document::addPage(const std::string& name) {
    pages_.push_back(std::make_unique<Page>(*this, nextPageId_++, name));
    return *pages_.back();
}

// Callers number pages from 1; 0 or a number past the count throws.
Page& Document::page(int oneBased) {
    if (oneBased < 1 || oneBased > static_cast<int>(pages_.size())) throw DrawError("Invalid page index.");
    return *pages_[oneBased - 1];
}

Master* Document::findMaster(std::string_view name) {
    for (auto& m : masters_)
        if (equalsNoCase(m->name(), name)) return m.get();
    return nullptr;
}

Master& Document::master(std::string_view name) {
    if (Master* m = findMaster(name)) return *m;
    throw DrawError("Object name not found: " + std::string(name));
}

Master& Document::addMaster(const std::string& name) {
    masters_.push_back(std::make_unique<Master>(*this, nextMasterId_++, name));
    return *masters_.back();
}

// The position is ignored. A master of this document is already its own copy; otherwise a
// same-named master here is reused, and only a first drop copies the source, with the next master
// ID.
Master& Document::drop(const Master& master, double, double) {
    if (&master.document() == this) return const_cast<Master&>(master);
    if (Master* own = findMaster(master.name())) return *own;
    masters_.push_back(Master::copyOf(master, *this, nextMasterId_++));
    return *masters_.back();
}

const Font& Document::font(std::string_view name) const {
    for (const auto& f : fonts_)
        if (equalsNoCase(f.name, name)) return f;
    throw DrawError("Object name not found: " + std::string(name));
}

const Font* Document::fontById(int id) const {
    for (const auto& f : fonts_)
        if (f.id == id) return &f;
    return nullptr;
}

void Document::saveAs(const std::filesystem::path& path) {
    writeVsdx(*this, path);
    // fullName changes only after the write returns, so a failed write keeps the old path.
    path_ = path;
}

}  // namespace qm::draw
