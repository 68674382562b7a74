/*
 * A master owns one shape, attached as sheet 1 and given its own letter-sized page sheet for
 * ThePage references. Open makes a full copy with the same ID that remembers its original; Close
 * copies the edited shape back into the original, which then destroys the edit copy.
 */
#include "draw/model/Master.h"

#include "draw/model/DrawError.h"

namespace qm::draw {

Master::Master(Document& document, int id, std::string name)
    : document_(&document), id_(id), name_(std::move(name)) {
    pageSheet_.defineNumber("PageWidth", 8.5);
    pageSheet_.defineNumber("PageHeight", 11);
    adopt(std::make_unique<Shape>());
    shape_->setName(name_);
}

void Master::adopt(std::unique_ptr<Shape> shape) {
    shape_ = std::move(shape);
    shape_->attach(1, document_, nullptr, nullptr);
    shape_->setMasterPageSheet(&pageSheet_);
}

Shape& Master::shapeItem(int oneBased) {
    if (oneBased != 1) throw DrawError("Invalid sheet identifier.");
    return *shape_;
}

Master& Master::open() {
    if (isEditCopy()) throw DrawError("Requested operation is presently disabled.");
    // Opening the original again replaces, and so destroys, an earlier edit copy.
    editCopy_ = copyOf(*this, *document_, id_);
    editCopy_->original_ = this;
    return *editCopy_;
}

void Master::close() {
    if (!isEditCopy()) throw DrawError("Requested operation is presently disabled.");
    // original_ is read into a local first, because the reset below destroys this object.
    Master* original = original_;
    original->adopt(std::make_unique<Shape>(*shape_));
    original->editCopy_.reset();  // destroys this edit copy: nothing may follow
}

std::unique_ptr<Master> Master::copyOf(const Master& source, Document& document, int id) {
    auto copy = std::make_unique<Master>(document, id, source.name_);
    // The source's page cells are copied too, and the adopted shape is wired to the copy's own
    // page sheet.
    copy->pageSheet_ = source.pageSheet_;
    copy->adopt(std::make_unique<Shape>(*source.shape_));
    return copy;
}

}  // namespace qm::draw
