#pragma once
// A shape on a page or in a master: its cells, geometry, text, custom
// properties, hyperlinks, tabs and layer membership.

#include "draw/model/KeptTextMeasures.h"
#include "draw/model/PageGeometry.h"
#include "draw/model/Sheet.h"
#include "draw/model/ShapeText.h"
#include "draw/model/TextMeasurer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

class Application;
class Characters;
class Document;
class Master;
class Page;

// One geometry row; coordinates are fractions of the shape's Width and Height
// so that the path follows the shape's size.
struct GeometryRow {
    enum class Kind { MoveTo, LineTo, ArcTo, Ellipse };
    Kind kind = Kind::LineTo;
    double x = 0, y = 0;          // end point (Ellipse: centre)
    double a = 0, b = 0;          // ArcTo: bow as a fraction of Height; Ellipse: a point on the major axis
    double c = 0, d = 0;          // Ellipse: a point on the minor axis
};

struct GeometryPath {
    bool noFill = false;
    bool noLine = false;
    std::vector<GeometryRow> rows;
};

struct CustomProperty {
    enum Type { String = 0, Number = 2, Currency = 7 };
    std::string name;
    std::string label;
    Type type = String;
    CellData value;
};

struct Hyperlink {
    std::string address;
    std::string description;
};

struct TabRow {
    int rowType = 0;
    CellData cells[3];  // stop count, first position, first alignment
};

class Shape : public Sheet {
public:
    Shape();
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& nameU() const { return nameU_; }
    void setName(std::string name);

    // The document master the shape was dropped from; null for a plain shape.
    Master* master() const { return master_; }
    Page* containingPage() const { return page_; }
    Document* document() const { return document_; }
    Application& application() const;

    std::string text() const;
    void setText(std::string_view utf8);
    Characters characters();
    // Writable access counts as a change, so text measurements are taken afresh.
    ShapeText& shapeText() {
        cellChanged("Text");
        return text_;
    }
    const ShapeText& shapeText() const { return text_; }

    Hyperlink& addHyperlink();
    const std::vector<Hyperlink>& hyperlinks() const { return hyperlinks_; }

    // Moves the shape behind every other shape of its page.
    void sendToBack();

    // Only tab rows (section 5) may be given a row type.
    void setRowType(int section, int row, int rowType);
    const std::vector<TabRow>& tabRows() const { return tabs_; }

    // Shapes here are never groups.
    int subShapeCount() const { return 0; }

    const std::vector<CustomProperty>& properties() const { return properties_; }
    void addProperty(CustomProperty property) { properties_.push_back(std::move(property)); }

    const std::vector<int>& layerIndices() const { return layers_; }
    void addToLayer(int layerIndex);

    // 1-D shapes (connectors) have begin and end points that can be glued.
    bool isOneD() const { return oneD_; }
    void setOneD(bool oneD) { oneD_ = oneD; }
    // A callout whose leader begins at a point that can be glued.
    bool hasLeader() const { return leader_; }
    void setLeader(bool leader) { leader_ = leader; }

    std::vector<GeometryPath>& geometry() { return geometry_; }
    const std::vector<GeometryPath>& geometry() const { return geometry_; }

    // Placement in page inches (rotation is never used by the drawings).
    double left();
    double bottom();
    // Left, bottom, left + Width, bottom + Height.
    Box box();

    // Wiring, done by the page, master or document that owns the shape.
    void attach(int id, Document* document, Page* page, Master* master);
    // A master's own shape: "ThePage!" refers to the master's page sheet.
    // Set after attach, which clears it.
    void setMasterPageSheet(Sheet* sheet) { masterPageSheet_ = sheet; }

    // The value of a cell held outside the plain cells (a character row's size, say).
    FormulaValue evaluate(const CellData& cell);
    FontSpec fontSpecOf(const CharFormat& format);

    void glueEnd(std::string_view cellName, Sheet& target, std::string_view targetCell) override;
    double textWidth() override;
    double textHeight(double width) override;

protected:
    CellData* findSpecial(std::string_view name) override;
    std::optional<FormulaValue> computedValue(std::string_view name) override;
    Sheet* pageSheet() override;
    std::string nameAt(int section, int row, int column) const override;

private:
    int id_ = 0;
    std::string name_;
    std::string nameU_;
    Master* master_ = nullptr;
    Page* page_ = nullptr;
    Sheet* masterPageSheet_ = nullptr;
    Document* document_ = nullptr;
    bool oneD_ = false;
    bool leader_ = false;
    std::vector<GeometryPath> geometry_;
    ShapeText text_;
    std::vector<CustomProperty> properties_;
    std::vector<Hyperlink> hyperlinks_;
    std::vector<TabRow> tabs_;
    std::vector<int> layers_;

    // Text measurements of the current text and cells (see Sheet::generation).
    struct Measured {
        unsigned long long generation = ~0ull;
        unsigned long long pageGeneration = ~0ull;
        std::optional<double> width;
        std::vector<std::pair<double, double>> heights;  // shape width, text height
    };
    bool measuredIsCurrent();
    Measured measured_;
    // The font of each character row that some character takes.
    std::vector<FontSpec> rowFonts();
    KeptTextMeasures keptMeasures_;

    // The box of a shape whose cells hold no glued end points: its cells
    // depend only on themselves, its text and the page sheet, so the box
    // holds until one of those changes.
    struct KeptBox {
        unsigned long long generation = ~0ull;
        unsigned long long pageGeneration = ~0ull;
        Box box;
    };
    const KeptBox* keptBox();
    KeptBox keptBox_;
};

}  // namespace qm::draw
