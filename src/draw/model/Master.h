#pragma once
// A master: the named shape a stencil offers and a page drop copies. The
// document keeps its own copy of every master used on its pages; that copy
// is edited through an edit copy (Open, change, Close).

#include "draw/model/Shape.h"

#include <memory>
#include <string>

namespace qm::draw {

class Document;

class Master {
public:
    Master(Document& document, int id, std::string name);
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    Document& document() const { return *document_; }

    // The master's shape (masters here hold exactly one).
    Shape& shape() { return *shape_; }
    const Shape& shape() const { return *shape_; }
    // Shapes.Item(1) of the master.
    Shape& shapeItem(int oneBased);
    // The master's own page, which "ThePage!" in its shape's formulas
    // refers to: a letter-sized page, as a drawing application gives a new master.
    Sheet& pageSheet() { return pageSheet_; }

    // Master.Open: an edit copy; Close on that copy puts its changes back.
    Master& open();
    void close();
    bool isEditCopy() const { return original_ != nullptr; }

    // A copy of another master (of a stencil) for this document.
    static std::unique_ptr<Master> copyOf(const Master& source, Document& document, int id);

private:
    // Wires a (new) shape to this master's document and page.
    void adopt(std::unique_ptr<Shape> shape);

    Document* document_;
    int id_;
    std::string name_;
    Sheet pageSheet_;
    std::unique_ptr<Shape> shape_;
    std::unique_ptr<Master> editCopy_;
    Master* original_ = nullptr;
};

}  // namespace qm::draw
