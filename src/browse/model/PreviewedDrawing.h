#pragma once
// What a drawing view shows around a run's previews. A preview stands in for
// the drawing being made, and its file goes with the run; a run that ends
// while the view still shows one (its drawing could not be saved) leaves the
// view on the last drawing it showed that was not a preview.

#include <functional>
#include <string>

namespace qm::browse {

class PreviewedDrawing {
public:
    // show: puts a file into the view ("" for none).
    explicit PreviewedDrawing(std::function<void(const std::string&)> show) : show_(std::move(show)) {}

    // The view now shows a drawing that stays ("" for none).
    void drawingShown(const std::string& path);
    // The view now shows a preview.
    void previewShown() { onPreview_ = true; }
    // The run has ended: a view still on a preview shows the drawing again.
    void runEnded();
    bool onPreview() const { return onPreview_; }

private:
    std::function<void(const std::string&)> show_;
    std::string lasting_;
    bool onPreview_ = false;
};

}  // namespace qm::browse
