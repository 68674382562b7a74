#pragma once
// A small document-object layer over pugixml for the rule element: an
// element that keeps its document alive, and the three routines the rule
// code builds on.

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

class XmlElement {
public:
    // The empty reference.
    XmlElement() = default;
    XmlElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node)
        : document_(std::move(document)), node_(node) {}

    bool empty() const { return !node_; }
    std::string name() const { return node_.name(); }
    // The attribute's text, nothing when it is missing.
    std::optional<std::string> attribute(const char* name) const;
    // Sets the attribute, adding it at the end when it is new.
    void setAttribute(const char* name, const std::string& value);
    // Every attribute as (name, text), in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;
    // The element as XML text, without declaration or indentation.
    std::string xml() const;

    pugi::xml_node node() const { return node_; }
    const std::shared_ptr<pugi::xml_document>& document() const { return document_; }

private:
    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node node_;
};

// A new element named `name`. Without a parent it belongs to a fresh
// document; given a document, to that document; given an element, to the
// element's document. With `append` set it becomes the parent's last child.
// pugixml keeps every node inside its tree, so an element that is not
// appended is made the document element of a fresh document instead.
XmlElement CreateChildElement(const XmlElement& parent, const char* name, bool append);

// The attribute's text; `fallback` when the element is empty, the attribute
// is missing, or its text is "---" (the mark of a value not yet read).
std::string GetAttributeOrDefault(const XmlElement& element, const char* name, const std::string& fallback);

// Parses `text` into a fresh document and returns its document element. On
// a parse failure it returns an element named "error" with the attributes
// "msg" (the parser's reason) and "id" (its error code).
XmlElement LoadXmlElement(std::string_view text);

}  // namespace qm
