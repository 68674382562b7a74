#include "draw/model/Master.h"

#include "draw/model/DrawError.h"

namespace qm::draw {

Master::Master(Document& document, int id, std::string name)
    : document_(&document), id_(id), name_(std::move(name)), shape_(std::make_unique<Shape>()) {
    shape_->attach(1, document_, nullptr, nullptr);
    shape_->setName(name_);
}

Shape& Master::shapeItem(int oneBased) {
    if (oneBased != 1) throw DrawError("Invalid sheet identifier.");
    return *shape_;
}

Master& Master::open() {
    if (isEditCopy()) throw DrawError("Requested operation is presently disabled.");
    editCopy_ = copyOf(*this, *document_, id_);
    editCopy_->original_ = this;
    return *editCopy_;
}

void Master::close() {
    if (!isEditCopy()) throw DrawError("Requested operation is presently disabled.");
    Master* original = original_;
    original->shape_ = std::make_unique<Shape>(*shape_);
    original->shape_->attach(1, original->document_, nullptr, nullptr);
    original->editCopy_.reset();  // destroys this edit copy: nothing may follow
}

std::unique_ptr<Master> Master::copyOf(const Master& source, Document& document, int id) {
    auto copy = std::make_unique<Master>(document, id, source.name_);
    copy->shape_ = std::make_unique<Shape>(*source.shape_);
    copy->shape_->attach(1, &document, nullptr, nullptr);
    return copy;
}

}  // namespace qm::draw
