/*
 * Keeps the last lasting drawing and whether a preview now covers it, so runEnded restores that
 * drawing once.
 */
#include "browse/model/PreviewedDrawing.h"

namespace qm::browse {

void PreviewedDrawing::drawingShown(const std::string& path) {
    lasting_ = path;
    onPreview_ = false;
}

std::optional<std::string> PreviewedDrawing::runEnded() {
    if (!onPreview_) return std::nullopt;
    onPreview_ = false;
    return lasting_;
}

}  // namespace qm::browse
