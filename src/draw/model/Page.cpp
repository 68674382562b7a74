#include "draw/model/Page.h"

#include "core/TextUtil.h"
#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/Master.h"
#include "draw/layout/PageFit.h"
#include "draw/layout/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

Page::Page(Document& document, int id, std::string name)
    : document_(&document), id_(id), name_(std::move(name)) {
    sheet_.defineNumber("PageWidth", 8.5);
    sheet_.defineNumber("PageHeight", 11);
    sheet_.defineNumber("PageScale", 1);
    sheet_.defineNumber("DrawingScale", 1);
    sheet_.defineNumber("PlaceStyle", 0);
    sheet_.defineNumber("RouteStyle", 0);
    sheet_.defineNumber("PlaceDepth", 0);
    sheet_.defineNumber("LineAdjustFrom", 0);
    // The remaining layout cells are kept by number only.
    for (int c = 0; c < 40; ++c)
        if (c != 8 && c != 9 && c != 10 && c != 29) sheet_.defineNumber("PageLayout." + std::to_string(c), 0);
}

Shape& Page::drop(const Master& master, double x, double y) {
    Master& own = &master.document() == document_ ? const_cast<Master&>(master) : document_->drop(master);
    auto shape = std::make_unique<Shape>(own.shape());
    int id = nextShapeId_++;
    shape->attach(id, document_, this, &own);
    // The first shape of a master takes its name; later ones add their ID.
    bool taken = !masterNamesGiven_.insert(own.name()).second;
    shape->setName(taken ? own.name() + "." + std::to_string(id) : own.name());
    if (shape->isOneD()) {
        double dx = shape->valueOf("EndX").number - shape->valueOf("BeginX").number;
        double dy = shape->valueOf("EndY").number - shape->valueOf("BeginY").number;
        shape->writeValue("BeginX", FormulaValue::ofNumber(x - dx / 2));
        shape->writeValue("BeginY", FormulaValue::ofNumber(y - dy / 2));
        shape->writeValue("EndX", FormulaValue::ofNumber(x + dx / 2));
        shape->writeValue("EndY", FormulaValue::ofNumber(y + dy / 2));
    } else {
        // A guarded pin (page-sized backgrounds) stays where its formula puts it.
        for (auto [cell, value] : {std::pair{"PinX", x}, std::pair{"PinY", y}})
            if (!shape->cell(cell).guarded()) shape->writeValue(cell, FormulaValue::ofNumber(value));
    }
    byId_[id] = shape.get();
    shapes_.push_back(std::move(shape));
    return *shapes_.back();
}

Shape& Page::item(int oneBased) {
    if (oneBased < 1 || oneBased > count()) throw DrawError("Invalid sheet identifier.");
    return *shapes_[oneBased - 1];
}

Shape* Page::findById(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

Shape& Page::itemFromID(int id) {
    if (Shape* s = findById(id)) return *s;
    throw DrawError("Invalid sheet identifier.");
}

void Page::sendToBack(const Shape& shape) {
    // Looked for from the end of the list: it is usually the shape just dropped.
    auto found = std::find_if(shapes_.rbegin(), shapes_.rend(), [&](const auto& s) { return s.get() == &shape; });
    if (found == shapes_.rend()) return;
    const auto it = std::prev(found.base());
    std::unique_ptr<Shape> moved = std::move(*it);
    shapes_.erase(it);
    shapes_.push_front(std::move(moved));
}

void Page::remove(const Shape& shape) {
    const int id = shape.id();
    auto it = std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s.get() == &shape; });
    if (it == shapes_.end()) return;
    std::erase_if(connects_, [&](const Connect& c) { return c.fromShape == id || c.toShape == id; });
    connectIndex_.clear();
    for (std::size_t i = 0; i < connects_.size(); ++i) {
        auto [entry, fresh] = connectIndex_.try_emplace(connects_[i].fromShape, -1, -1);
        (connects_[i].fromCell == "BeginX" ? entry->second.first : entry->second.second) = static_cast<int>(i);
    }
    routes_.erase(id);
    byId_.erase(id);
    shapes_.erase(it);
}

Layer& Page::addLayer(const std::string& name) {
    for (auto& l : layers_)
        if (equalsNoCase(l->name(), name)) return *l;
    layers_.push_back(std::make_unique<Layer>(*this, static_cast<int>(layers_.size()), name));
    return *layers_.back();
}

bool Page::onLockedLayer(const Shape& shape) const {
    for (int index : shape.layerIndices())
        if (index < static_cast<int>(layers_.size()) && layers_[index]->locked()) return true;
    return false;
}

void Page::glue(Shape& from, const std::string& fromCell, Shape& to, const std::string& toCell) {
    auto [it, fresh] = connectIndex_.try_emplace(from.id(), -1, -1);
    int& position = fromCell == "BeginX" ? it->second.first : it->second.second;
    Connect connect{from.id(), fromCell, to.id(), toCell};
    if (position >= 0) {
        connects_[position] = std::move(connect);
        return;
    }
    position = static_cast<int>(connects_.size());
    connects_.push_back(std::move(connect));
}

const Connect* Page::connectOf(const Shape& shape, bool begin) const {
    auto it = connectIndex_.find(shape.id());
    if (it == connectIndex_.end()) return nullptr;
    int position = begin ? it->second.first : it->second.second;
    return position >= 0 ? &connects_[position] : nullptr;
}

namespace {
Point centreOf(Shape& s) { return s.box().centre(); }
}  // namespace

Point Page::freeEnd(Shape& shape, bool begin) {
    if (const Connect* c = connectOf(shape, begin))
        if (Shape* target = findById(c->toShape)) return centreOf(*target);
    if (shape.isOneD())
        return {shape.valueOf(begin ? "BeginX" : "EndX").number, shape.valueOf(begin ? "BeginY" : "EndY").number};
    return centreOf(shape);
}

Point Page::gluePoint(Shape& shape, bool begin) {
    const Connect* c = connectOf(shape, begin);
    Shape* target = c ? findById(c->toShape) : nullptr;
    if (!target) return freeEnd(shape, begin);
    if (!shape.isOneD()) {
        // A callout's leader starts at the middle of its left side and ends
        // on the side of its shape that faces it, unless lines meet the shape
        // there (levels that run left to right): it then points at the
        // shape's middle, as it does from a callout over its shape. Where
        // that still meets the same side (a callout just past a corner of
        // a side crowded right up to its corners), it would strike the
        // arrowheads there: it ends round the corner instead, near enough
        // to it to cross no leader that goes further round.
        constexpr double kOn = 1e-6, kRoundCorner = 0.1;
        const Box callout = shape.box(), card = target->box();
        const Point end = leaderEndBeside(card, callout);
        if (callout.overlaps(card) || !linesMeetSideOf(*target, end)) return end;
        const Point toward = edgeTowards(card, callout.centre()), from = callout.centre();
        const bool upright = std::abs(end.x - card.left) < kOn || std::abs(end.x - card.right) < kOn;
        if (upright ? std::abs(toward.x - end.x) > kOn : std::abs(toward.y - end.y) > kOn) return toward;
        if (upright && (from.y < card.bottom || from.y > card.top))
            return {end.x + (end.x > card.centre().x ? -kRoundCorner : kRoundCorner), from.y < card.bottom ? card.bottom : card.top};
        if (!upright && (from.x < card.left || from.x > card.right))
            return {from.x < card.left ? card.left : card.right, end.y + (end.y > card.centre().y ? -kRoundCorner : kRoundCorner)};
        return toward;
    }
    // The other end: the nearest bend of a routed connector, or its far end.
    Point toward;
    const std::vector<Point>* bends = routeOf(shape.id());
    if (bends && !bends->empty()) toward = begin ? bends->front() : bends->back();
    else toward = freeEnd(shape, !begin);
    return edgeTowards(target->box(), toward);
}

bool Page::linesMeetSideOf(Shape& shape, Point onSide) {
    const Box box = shape.box();
    constexpr double kOn = 1e-6;
    const bool upright = std::abs(onSide.x - box.left) < kOn || std::abs(onSide.x - box.right) < kOn;
    for (const Connect& c : connects_) {
        if (c.toShape != shape.id()) continue;
        Shape* line = findById(c.fromShape);
        if (!line || !line->isOneD()) continue;
        const Point end = gluePoint(*line, c.fromCell == "BeginX");
        if (upright ? std::abs(end.x - onSide.x) < kOn : std::abs(end.y - onSide.y) < kOn) return true;
    }
    return false;
}

std::vector<Point> Page::connectorPath(Shape& connector) {
    std::vector<Point> path{{connector.valueOf("BeginX").number, connector.valueOf("BeginY").number}};
    if (const auto* bends = routeOf(connector.id())) path.insert(path.end(), bends->begin(), bends->end());
    path.push_back({connector.valueOf("EndX").number, connector.valueOf("EndY").number});
    return path;
}

void Page::setRoute(int shapeId, std::vector<Point> bends) { routes_[shapeId] = std::move(bends); }

const std::vector<Point>* Page::routeOf(int shapeId) const {
    auto it = routes_.find(shapeId);
    return it == routes_.end() ? nullptr : &it->second;
}

void Page::layout() { layoutPage(*this); }
void Page::layout(const LayoutWatch& watch) { layoutPage(*this, watch); }
void Page::resizeToFitContents() { fitPageToContents(*this); }
void Page::centerDrawing() { centreDrawingOnPage(*this); }

}  // namespace qm::draw
