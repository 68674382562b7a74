#pragma once
// Fitting the page to its drawing and centring the drawing on the page. Both
// keep the title band at the top free and do nothing on a second call.

namespace qm::draw {

class Page;

// Margin left around the drawing, in inches.
inline constexpr double kPageMargin = 0.5;

// The page becomes the drawing plus the margin all round and the title band
// above, at least as wide as the title; the drawing is moved onto it.
void fitPageToContents(Page& page);
// Moves the drawing to the middle of the page area below the title band.
void centreDrawingOnPage(Page& page);

}  // namespace qm::draw
