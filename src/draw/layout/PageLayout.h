#pragma once
// Page.Layout: arranges the page's shapes and routes its connectors as the
// page's layout cells say (see LayoutPlan). Shapes on a locked layer and
// page-anchored shapes stay where they are; sizes are never changed.

namespace qm::draw {

class Page;

void layoutPage(Page& page);

}  // namespace qm::draw
