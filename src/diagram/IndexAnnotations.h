#pragma once
// Indexes drawn as callouts glued to their records: the index name, one line
// per sort key with its order, and the sort option.

#include "diagram/DrawingContext.h"

#include <string>

namespace qm::db { class Row; }

namespace qm::draw {

class Page;
class Shape;

// One callout per Index_Details row of the drawing's schema whose record is
// on the page. Failing steps are passed over.
void AnnotateIndexes(const DrawingContext& ctx, Page& page);

// The callout's lines, separated by CR LF; values trimmed, empty keys leave no line.
std::string AnnotationTextOf(const db::Row& row, const YieldHook& yield = {});

// Drops the callout on the owner's pin, sizes, writes and formats it and
// glues it to the owner. A text already on the drawing is not drawn again.
void AddAnnotationCallout(const DrawingContext& ctx, Page& page, Shape& owner, double x, double y,
                          const std::string& text);

// Writes the text: the first line in colour 2, the rest in colour 13, all
// 6 pt Times New Roman, left aligned, one tab stop at 0.8 in.
void SetAnnotationText(Shape& callout, const std::string& text);

}  // namespace qm::draw
