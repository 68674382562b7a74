#pragma once
// The built-in template and stencils, drawn with our own art: the flowchart
// shapes, the page backgrounds and the title block.

#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

class Document;

inline constexpr const char* kFlowchartTemplate = "Basic Flowchart (US Units).vst";
inline constexpr const char* kFlowchartStencil = "Basic Flowchart Shapes (US units).vss";
inline constexpr const char* kBackgroundsStencil = "Backgrounds (US units).vss";
inline constexpr const char* kBordersStencil = "Borders and Titles (US units).vss";

// The background master names, in the order the settings window offers them.
const std::vector<std::string>& backgroundNames();

// Gives a new drawing the template's page; false for an unknown template.
bool fillTemplate(std::string_view templateName, Document& drawing);
// Gives a new stencil document its masters; false for an unknown stencil.
bool fillStencil(std::string_view stencilName, Document& stencil);

}  // namespace qm::draw
