/*
 * Implements XmlElement and its helpers over pugixml: each element holds a shared pointer to its
 * document, so copies keep the tree alive, and an element that is not appended becomes the root of
 * a fresh document.
 */
#include "schedule/XmlElement.h"

#include <sstream>

namespace qm {

std::optional<std::string> XmlElement::attribute(const char* name) const {
    const pugi::xml_attribute a = node_.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

void XmlElement::setAttribute(const char* name, const std::string& value) {
    pugi::xml_attribute a = node_.attribute(name);
    // A missing attribute is appended after the existing ones; an existing one keeps its place.
    if (!a) a = node_.append_attribute(name);
    a.set_value(value.c_str());
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const pugi::xml_attribute& a : node_.attributes()) all.emplace_back(a.name(), a.value());
    return all;
}

std::string XmlElement::xml() const {
    std::ostringstream out;
    node_.print(out, "", pugi::format_raw);
    return out.str();
}

XmlElement CreateChildElement(const XmlElement& parent, const char* name, bool append) {
    // An empty parent and a cleared append flag both give a standalone element in its own
    // document.
    if (parent.empty() || !append) {
        auto document = std::make_shared<pugi::xml_document>();
        return XmlElement(document, document->append_child(name));
    }
    return XmlElement(parent.document(), parent.node().append_child(name));
}

std::string GetAttributeOrDefault(const XmlElement& element, const char* name, const std::string& fallback) {
    if (element.empty()) return fallback;
    const pugi::xml_attribute a = element.node().attribute(name);
    if (!a) return fallback;
    const std::string_view value = a.value();
    // "---" counts as unset, so it gives the fallback just like a missing attribute.
    if (value == "---") return fallback;
    return std::string(value);
}

XmlElement LoadXmlElement(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (result) return XmlElement(document, document->document_element());
    // A parse failure comes back as an ordinary element named error, not as an exception or an
    // empty element.
    XmlElement error = CreateChildElement(XmlElement{}, "error", false);
    error.setAttribute("msg", result.description());
    error.setAttribute("id", std::to_string(static_cast<int>(result.status)));
    return error;
}

}  // namespace qm
