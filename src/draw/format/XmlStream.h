#pragma once
// XML written as it is made, straight onto the end of a string: a page of a
// large drawing is a few megabytes of cells, which a document tree would hold
// twice (as nodes, then as text) before the package got it.
//
// Elements are opened, given their attributes, text and child elements, and
// closed, in document order; an element with nothing inside closes as
// "<Name/>". No indentation. In attribute values & < " and control characters
// are escaped (the latter as "&#NN;"); in text & < > and the control
// characters other than tab, line feed and carriage return.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::draw {

class XmlStream {
public:
    explicit XmlStream(std::string& out) : out_(out) {}
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // An open element, closed when it goes out of scope.
    class Element {
    public:
        Element(XmlStream& xml, std::string_view name) : xml_(xml) { xml_.open(name); }
        // A moved-from element no longer closes anything.
        Element(Element&& other) noexcept : xml_(other.xml_), open_(std::exchange(other.open_, false)) {}
        Element& operator=(Element&&) = delete;
        ~Element() {
            if (open_) xml_.close();
        }

        // Only before the element's first text or child.
        Element& attribute(std::string_view name, std::string_view value) {
            xml_.attribute(name, value);
            return *this;
        }
        Element& attribute(std::string_view name, int value) {
            xml_.attribute(name, value);
            return *this;
        }
        void text(std::string_view value) { xml_.text(value); }

    private:
        XmlStream& xml_;
        bool open_ = true;
    };

    Element element(std::string_view name) { return Element(*this, name); }

    void open(std::string_view name);
    // Throws std::logic_error once the open element has text or children.
    void attribute(std::string_view name, std::string_view value);
    void attribute(std::string_view name, int value);
    void text(std::string_view value);
    void close();

private:
    void endStartTag();

    std::string& out_;
    std::vector<std::string> open_;
    bool inStartTag_ = false;
};

}  // namespace qm::draw
