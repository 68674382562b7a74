#include "browse/model/PreviewedDrawing.h"

namespace qm::browse {

void PreviewedDrawing::drawingShown(const std::string& path) {
    lasting_ = path;
    onPreview_ = false;
}

void PreviewedDrawing::runEnded() {
    if (!onPreview_) return;
    onPreview_ = false;
    show_(lasting_);
}

}  // namespace qm::browse
