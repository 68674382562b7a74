#pragma once
// What the routines that put things on one drawing share: the names already
// drawn (record shapes and index annotations alike), the shape of each
// record, and the fill colour of the records being drawn.

#include "draw/model/Sheet.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace qm::draw {

class Page;
class Shape;

// Names compare trimmed and without regard to letter case, as the
// database finds them.
class DrawnNames {
public:
    void clear() { names_.clear(); }
    bool contains(std::string_view name) const;
    void record(std::string_view name);
    int count() const { return static_cast<int>(names_.size()); }

private:
    std::multiset<std::string, NoCaseLess> names_;
};

struct DrawingState {
    // Record shapes and index callouts keep separate lists, so a callout
    // whose text equals a record's name is still drawn.
    DrawnNames drawn;
    DrawnNames annotated;
    // Records whose members the walk has gone through in this drawing.
    std::set<std::string, NoCaseLess> walked;
    // Record name as stored to shape ID; the first ID of a name stays.
    std::map<std::string, int, NoCaseLess> shapeIds;
    // "RGB(r,g,b)" of the record shapes being drawn; kept between drawings.
    std::string shapeColour;

    // At the start of every drawing.
    void reset();
    void addShape(const std::string& recordName, int shapeId) { shapeIds.emplace(recordName, shapeId); }
    // The record's shape on the page; null when the record is not drawn there.
    Shape* shapeOf(Page& page, const std::string& recordName) const;
};

}  // namespace qm::draw
