#pragma once
// Page.Layout: arranges the page's shapes and routes its connectors as the
// page's layout cells say (see LayoutPlan). Shapes on a locked layer and
// page-anchored shapes stay where they are; sizes are never changed. The
// watch hears how far the layout is and may stop it (LayoutStopped).

#include "draw/layout/LayoutWatch.h"

namespace qm::draw {

class Page;

void layoutPage(Page& page, const LayoutWatch& watch = {});

}  // namespace qm::draw
