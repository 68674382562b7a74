#pragma once
// A drawing page: its page sheet, its shapes in back-to-front order, its
// layers and the connections glued between shapes.

#include "draw/model/Layer.h"
#include "draw/model/PageGeometry.h"
#include "draw/model/Shape.h"
#include "draw/model/Sheet.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::draw {

class Document;
class Master;
struct LayoutWatch;

// A begin or end cell of a shape glued to another shape.
struct Connect {
    int fromShape = 0;
    std::string fromCell;  // "BeginX" or "EndX"
    int toShape = 0;
    std::string toCell;    // "PinX": glued to the shape as a whole
};

class Page {
public:
    Page(Document& document, int id, std::string name);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Document& document() const { return *document_; }
    Sheet& pageSheet() { return sheet_; }

    // Page.Drop: a copy of the master with its pin at (x, y) inches; the
    // document takes its own copy of the master first.
    Shape& drop(const Master& master, double x, double y);

    int count() const { return static_cast<int>(shapes_.size()); }
    Shape& item(int oneBased);
    // Fails for an ID that is not on the page.
    Shape& itemFromID(int id);
    const std::deque<std::unique_ptr<Shape>>& shapes() const { return shapes_; }
    void sendToBack(const Shape& shape);
    // Shape.Delete: the shape leaves the page with its glue and its route.
    void remove(const Shape& shape);

    Layer& addLayer(const std::string& name);
    const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
    bool onLockedLayer(const Shape& shape) const;

    // Glue records, recomputed into end points whenever they are read.
    void glue(Shape& from, const std::string& fromCell, Shape& to, const std::string& toCell);
    const std::vector<Connect>& connects() const { return connects_; }
    const Connect* connectOf(const Shape& shape, bool begin) const;
    // Where a glued end lies: on the edge of the glued-to shape, towards the other end.
    Point gluePoint(Shape& shape, bool begin);
    // The connector's path from begin to end (page inches): its ends and the
    // bends a router set. Glued ends leave their shape towards the nearest bend.
    std::vector<Point> connectorPath(Shape& connector);
    void setRoute(int shapeId, std::vector<Point> bends);
    // The bends set for a connector; null when none were set.
    const std::vector<Point>* routeOf(int shapeId) const;

    // Page.Layout: arranges the shapes as the page's layout cells say.
    void layout();
    // The same, telling the watch how far it is; it may stop the layout.
    void layout(const LayoutWatch& watch);
    // Page.ResizeToFitContents: the page around its shapes, with room for the title.
    void resizeToFitContents();
    // Page.CenterDrawing: the shapes centred on the page below the title.
    void centerDrawing();

private:
    // Whether a connector glued to the shape ends on the side that `onSide` lies on.
    bool linesMeetSideOf(Shape& shape, Point onSide);

    Point freeEnd(Shape& shape, bool begin);

    Document* document_;
    int id_;
    std::string name_;
    Sheet sheet_;
    Shape* findById(int id) const;

    // A deque: every connector is sent to the back as soon as it is dropped.
    std::deque<std::unique_ptr<Shape>> shapes_;
    std::unordered_map<int, Shape*> byId_;
    std::set<std::string, NoCaseLess> masterNamesGiven_;
    std::vector<std::unique_ptr<Layer>> layers_;
    std::vector<Connect> connects_;
    std::unordered_map<int, std::pair<int, int>> connectIndex_;  // shape ID: positions of its begin and end glue
    std::unordered_map<int, std::vector<Point>> routes_;
    int nextShapeId_ = 1;
};

}  // namespace qm::draw
