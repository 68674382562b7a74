// Reads the first page of a saved drawing package into what the checker
// measures: the package itself, not the engine's model, so that what is
// measured is what a reader opens.

#include "drawcheck/DrawnPage.h"

#include <pugixml.hpp>
#include <zip.h>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm::drawcheck {

namespace {

std::string readPart(zip_t* archive, const std::string& name) {
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive, name.c_str(), 0), zip_fclose);
    if (!file) return {};
    std::string content(stat.size, '\0');
    if (zip_fread(file.get(), content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return {};
    return content;
}

double cell(pugi::xml_node shape, const char* name, double fallback = 0) {
    for (pugi::xml_node c : shape.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == name) return c.attribute("V").as_double(fallback);
    return fallback;
}

bool hasCell(pugi::xml_node shape, const char* name) {
    for (pugi::xml_node c : shape.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == name) return true;
    return false;
}

// The shape's own origin on the page: its pin less its local pin.
Point originOf(pugi::xml_node shape) {
    return {cell(shape, "PinX") - cell(shape, "LocPinX"), cell(shape, "PinY") - cell(shape, "LocPinY")};
}

Box boxOf(pugi::xml_node shape) {
    Point o = originOf(shape);
    double w = cell(shape, "Width"), h = cell(shape, "Height");
    return {std::min(o.x, o.x + w), std::min(o.y, o.y + h), std::max(o.x, o.x + w), std::max(o.y, o.y + h)};
}

// The numbers of a spline row's formula, "NURBS(last knot, degree, x type,
// y type, then x, y, knot and weight of each inner control point)".
std::vector<double> splineNumbers(pugi::xml_node row) {
    std::string text;
    for (pugi::xml_node c : row.children("Cell"))
        if (std::string_view(c.attribute("N").as_string()) == "E") text = c.attribute("V").as_string();
    std::vector<double> numbers;
    const auto open = text.find('(');
    if (text.rfind("NURBS", 0) != 0 || open == std::string::npos) return numbers;
    std::istringstream in(text.substr(open + 1));
    double value = 0;
    char separator = 0;
    while (in >> value) {
        numbers.push_back(value);
        if (!(in >> separator) || separator != ',') break;
    }
    return numbers;
}

// A spline row's line, `to` included: a quadratic curve of one span in the
// shape's own coordinates (as rounded corners are written) in the four steps
// the layout rounds a corner with; any other spline as a straight step.
void appendSpline(std::vector<Point>& path, Point origin, Point from, Point to, pugi::xml_node row) {
    const std::vector<double> n = splineNumbers(row);
    if (n.size() == 8 && n[1] == 2 && n[2] == 1 && n[3] == 1) {
        const Point control{origin.x + n[4], origin.y + n[5]};
        for (double t : {0.25, 0.5, 0.75}) {
            const double u = 1 - t;
            path.push_back({u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                            u * u * from.y + 2 * u * t * control.y + t * t * to.y});
        }
    }
    path.push_back(to);
}

// The points of the shape's geometry section `index` on the page: a
// connector's line is its first, a callout's leader its second.
std::vector<Point> pathOf(pugi::xml_node shape, int index = 0) {
    Point o = originOf(shape);
    std::vector<Point> path;
    for (pugi::xml_node section : shape.children("Section")) {
        if (std::string_view(section.attribute("N").as_string()) != "Geometry") continue;
        if (section.attribute("IX").as_int() != index) continue;
        for (pugi::xml_node row : section.children("Row")) {
            std::string_view kind = row.attribute("T").as_string();
            const Point to{o.x + cell(row, "X"), o.y + cell(row, "Y")};
            if (kind == "NURBSTo" && !path.empty()) appendSpline(path, o, path.back(), to, row);
            else if (kind == "MoveTo" || kind == "LineTo") path.push_back(to);
        }
        break;
    }
    return path;
}

bool hasText(pugi::xml_node shape) {
    pugi::xml_node text = shape.child("Text");
    if (!text) return false;
    for (pugi::xml_node n : text.children())
        if (n.type() == pugi::node_pcdata && std::string_view(n.value()).find_first_not_of(" \r\n\t") != std::string_view::npos)
            return true;
    return false;
}

Box labelBoxOf(pugi::xml_node shape) {
    Point o = originOf(shape);
    double w = cell(shape, "TxtWidth"), h = cell(shape, "TxtHeight");
    double x = o.x + cell(shape, "TxtPinX") - cell(shape, "TxtLocPinX");
    double y = o.y + cell(shape, "TxtPinY") - cell(shape, "TxtLocPinY");
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

}  // namespace

DrawnPage readDrawing(const std::filesystem::path& vsdx) {
    int error = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(vsdx.c_str(), ZIP_RDONLY, &error), zip_close);
    if (!archive) throw std::runtime_error("not a drawing package: " + vsdx.string());
    pugi::xml_document pages, page, masters;
    pages.load_string(readPart(archive.get(), "visio/pages/pages.xml").c_str());
    if (!page.load_string(readPart(archive.get(), "visio/pages/page1.xml").c_str()) || !page.child("PageContents"))
        throw std::runtime_error("the drawing has no page: " + vsdx.string());
    masters.load_string(readPart(archive.get(), "visio/masters/masters.xml").c_str());

    std::map<int, std::string> masterNames;
    for (pugi::xml_node m : masters.child("Masters").children("Master"))
        masterNames[m.attribute("ID").as_int()] = m.attribute("NameU").as_string();

    DrawnPage drawn;
    pugi::xml_node sheet = pages.child("Pages").child("Page").child("PageSheet");
    drawn.width = cell(sheet, "PageWidth");
    drawn.height = cell(sheet, "PageHeight");

    // Shape IDs of cards, connectors and callouts: their index in the page.
    std::unordered_map<int, int> cardById, connectorById, calloutById;
    for (pugi::xml_node shape : page.child("PageContents").child("Shapes").children("Shape")) {
        const std::string master = masterNames[shape.attribute("Master").as_int()];
        const int id = shape.attribute("ID").as_int();
        // The background and the title block sit on the page's own layer.
        if (hasCell(shape, "LayerMember")) continue;
        if (master == "Dynamic connector") {
            DrawnConnector c;
            c.path = pathOf(shape);
            c.beginArrow = cell(shape, "BeginArrow") != 0;
            c.endArrow = cell(shape, "EndArrow") != 0;
            if (hasText(shape)) c.label = labelBoxOf(shape);
            connectorById[id] = static_cast<int>(drawn.connectors.size());
            drawn.connectors.push_back(std::move(c));
        } else if (master == "Annotation") {
            calloutById[id] = static_cast<int>(drawn.callouts.size());
            drawn.callouts.push_back({boxOf(shape), pathOf(shape, 1), -1});
        } else {
            cardById[id] = static_cast<int>(drawn.cards.size());
            drawn.cards.push_back(boxOf(shape));
        }
    }
    for (pugi::xml_node c : page.child("PageContents").child("Connects").children("Connect")) {
        const auto card = cardById.find(c.attribute("ToSheet").as_int());
        if (card == cardById.end()) continue;
        const int from = c.attribute("FromSheet").as_int();
        if (const auto callout = calloutById.find(from); callout != calloutById.end())
            drawn.callouts[callout->second].card = card->second;
        const auto connector = connectorById.find(from);
        if (connector == connectorById.end()) continue;
        DrawnConnector& glued = drawn.connectors[connector->second];
        (std::string_view(c.attribute("FromCell").as_string()) == "BeginX" ? glued.from : glued.to) = card->second;
    }
    return drawn;
}

}  // namespace qm::drawcheck
