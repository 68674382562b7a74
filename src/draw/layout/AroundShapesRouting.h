#pragma once
// Connectors of a page whose shapes were placed freely (rings, circles):
// routed round every shape on lines of their own, right-angled or straight
// as the page asks (corners rounded for the curved look), each label beside
// its own line, clear of shapes and of the other labels.

#include "draw/layout/LayoutWatch.h"

namespace qm::draw {

class Page;
struct LayoutPlan;

void routeAroundShapes(Page& page, const LayoutPlan& plan, const LayoutWatch& watch = {});

}  // namespace qm::draw
