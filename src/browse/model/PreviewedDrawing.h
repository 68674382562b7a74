#pragma once
// What a drawing view shows around a run's previews. A preview stands in for
// the drawing being made, and its file goes with the run; a run that ends
// while the view still shows one (its drawing could not be saved, or the run
// was stopped) leaves the view on the last drawing it showed that was not a
// preview.

#include <optional>
#include <string>

namespace qm::browse {

class PreviewedDrawing {
public:
    // The view now shows a drawing that stays ("" for none).
    void drawingShown(const std::string& path);
    // The view now shows a preview.
    void previewShown() { onPreview_ = true; }
    // The run has ended. A view still on a preview gets back the drawing to
    // show again ("" for none); a view on a drawing that stays gets nothing.
    std::optional<std::string> runEnded();
    bool onPreview() const { return onPreview_; }

private:
    std::string lasting_;
    bool onPreview_ = false;
};

}  // namespace qm::browse
