#pragma once
// What every drawing run does to a page once its record shapes are on it,
// in one order: set connectors, background and title, index callouts, one
// font size, the connector texts, and last the arrangement by the layout
// style, so that the layout knows every label and callout at its final size.

#include "diagram/DrawingContext.h"

#include <functional>
#include <string>

namespace qm::draw {

class Page;

enum class PageStep { Connect, Dress, Annotate, Arrange };

// Each step that fails is passed over and the next one runs. `before` is
// told of each step as it begins (for status texts). A stop asked for
// (ctx.stopping()) ends it before its next step, or in the layout.
void FinishSchemaPage(const DrawingContext& ctx, Page& page, const std::string& title,
                      const std::function<void(PageStep)>& before = {});

}  // namespace qm::draw
