#pragma once
// Captions at the fonts the program ships. The faces the design was drawn
// with are narrower than the faces that stand in for them, so a caption the
// design fits to its control can come out wider than the control. Such a
// caption is set a little smaller, in quarter points and by at most 1.5 pt;
// a button's caption that is still too wide may also take the whole width
// of its picture. A caption is never cut short.

#include <optional>

class QWidget;

namespace qm::look {

// The width a control's caption needs and the width the control gives it,
// in pixels: for a label its text (a label that wraps its text has no such
// width), up to a control drawn over its right end; for a drop-down list
// its widest entry. nullopt for other controls and for empty captions.
struct CaptionRoom {
    double needed = 0;
    double available = 0;
    bool fits() const { return needed <= available; }
};
std::optional<CaptionRoom> captionRoom(const QWidget& control);

// Fits the caption of one control, starting each time from the size the
// control was designed with; false when it is still too wide.
bool fitCaption(QWidget& control);
// Fits every label and drop-down list inside the window.
void fitCaptions(QWidget& window);

}  // namespace qm::look
