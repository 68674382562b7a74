/*
 * Implements librevenge's drawing callback interface, so a parser such as libvisio can feed a file
 * into it and take() then hands over the RenderedDrawing. Page, master-page and text-object
 * callbacks open and close the containers in page_, masterPages_ and text_. setStyle and openSpan
 * set the look that later shapes and text take. Table, layer, group, list-level, link and field
 * callbacks do nothing, so only the text and shape calls nested inside them add content.
 */
#pragma once
// Receives a drawing file's content from the file-format library, callback
// by callback, and keeps it as pages of paths, text boxes and pictures.
// Arrowheads become filled outlines of their own; text keeps its
// paragraphs and runs, to be laid out line by line later.

#include "draw/render/RenderedDrawing.h"

#include <librevenge/librevenge.h>

#include <map>
#include <optional>
#include <string>

namespace qm::draw {

class DrawingRecorder : public librevenge::RVNGDrawingInterface {
public:
    // Moves the drawing out, so call it once, after parsing; a page still held in page_ is not
    // part of the result.
    RenderedDrawing take() { return std::move(drawing_); }

    void startDocument(const librevenge::RVNGPropertyList&) override {}
    void endDocument() override {}
    void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
    void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
    void startPage(const librevenge::RVNGPropertyList& props) override;
    void endPage() override;
    void startMasterPage(const librevenge::RVNGPropertyList& props) override;
    void endMasterPage() override;
    // The whole property list is kept until the next setStyle, and each later shape reads its
    // stroke, fill and markers from it.
    void setStyle(const librevenge::RVNGPropertyList& props) override { style_ = props; }
    void startLayer(const librevenge::RVNGPropertyList&) override {}
    void endLayer() override {}
    void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override {}
    void endEmbeddedGraphics() override {}
    void openGroup(const librevenge::RVNGPropertyList&) override {}
    void closeGroup() override {}

    void drawRectangle(const librevenge::RVNGPropertyList& props) override;
    void drawEllipse(const librevenge::RVNGPropertyList& props) override;
    void drawPolygon(const librevenge::RVNGPropertyList& props) override;
    void drawPolyline(const librevenge::RVNGPropertyList& props) override;
    void drawPath(const librevenge::RVNGPropertyList& props) override;
    void drawGraphicObject(const librevenge::RVNGPropertyList& props) override;
    void drawConnector(const librevenge::RVNGPropertyList& props) override;

    void startTextObject(const librevenge::RVNGPropertyList& props) override;
    void endTextObject() override;
    void startTableObject(const librevenge::RVNGPropertyList&) override {}
    void openTableRow(const librevenge::RVNGPropertyList&) override {}
    void closeTableRow() override {}
    void openTableCell(const librevenge::RVNGPropertyList&) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
    void endTableObject() override {}
    // Tabs, spaces and line breaks become characters in the current run, not items of their own.
    void insertTab() override { addText(U"\t"); }
    void insertSpace() override { addText(U" "); }
    void insertText(const librevenge::RVNGString& text) override;
    void insertLineBreak() override { addText(U"\n"); }
    void insertField(const librevenge::RVNGPropertyList&) override {}
    void openOrderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    // Each list element starts its own paragraph, as openParagraph does; no bullet or number is
    // added.
    void openListElement(const librevenge::RVNGPropertyList& props) override { openParagraph(props); }
    void closeListElement() override {}
    void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
    void openParagraph(const librevenge::RVNGPropertyList& props) override;
    void closeParagraph() override {}
    void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
    void openSpan(const librevenge::RVNGPropertyList& props) override;
    void closeSpan() override {}
    void openLink(const librevenge::RVNGPropertyList&) override {}
    void closeLink() override {}

private:
    std::vector<DrawingItem>& items();
    void addShape(std::vector<PathSegment> path, bool open);
    void addText(const std::u32string& text);

    RenderedDrawing drawing_;
    std::optional<RenderedPage> page_;
    // Items of each master page by name; a page that names one in startPage begins with a copy of
    // these.
    std::map<std::string, std::vector<DrawingItem>> masterPages_;
    std::optional<std::string> masterName_;  // while a master page is being received
    librevenge::RVNGPropertyList style_;
    // Holds the box being filled between startTextObject and endTextObject; text arriving while it
    // is empty is dropped.
    std::optional<TextBox> text_;
    // Set by openSpan and reset by startTextObject; closeSpan leaves it unchanged, so text after a
    // span keeps that span's style.
    TextStyle span_;
};

}  // namespace qm::draw
