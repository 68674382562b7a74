/*
 * Keeps the application's open documents in the order they were opened. Drawings are made from a
 * template and stencils are opened by name. When the library has no such name, DrawError is thrown
 * and nothing is added.
 */
#include "draw/model/Application.h"

#include "core/TextUtil.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/DrawError.h"

namespace qm::draw {

DrawingLibrary DrawingLibrary::builtIn() { return {&draw::fillTemplate, &draw::fillStencil}; }

Document& Documents::add(std::string_view templateName) {
    // The number counts every open document, stencils included, so with one stencil already open
    // the new drawing is named Drawing2.
    auto doc = std::make_unique<Document>(*application_, Document::Kind::Drawing,
                                          "Drawing" + std::to_string(documents_.size() + 1));
    if (!application_->library().fillTemplate(templateName, *doc)) throw DrawError("File not found: " + std::string(templateName));
    documents_.push_back(std::move(doc));
    return *documents_.back();
}

Document& Documents::item(int oneBased) {
    if (oneBased < 1 || oneBased > count()) throw DrawError("Invalid document index.");
    return *documents_[oneBased - 1];
}

Document* Documents::find(std::string_view name) {
    for (auto& d : documents_)
        if (equalsNoCase(d->name(), name)) return d.get();
    return nullptr;
}

Document& Documents::openEx(std::string_view name, int) {
    // The lookup ignores case and may return a drawing as well as a stencil; the flags are not
    // used.
    if (Document* open = find(name)) return *open;
    auto doc = std::make_unique<Document>(*application_, Document::Kind::Stencil, std::string(name));
    if (!application_->library().fillStencil(name, *doc)) throw DrawError("File not found: " + std::string(name));
    doc->setReadOnly(true);
    documents_.push_back(std::move(doc));
    return *documents_.back();
}

}  // namespace qm::draw
