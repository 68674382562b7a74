#pragma once
// A window as the skin operations see it: its name, its size name (the
// "Tag2" property, when it has one) and its named controls with their tags
// and kinds. Only the controls the program made and named count: Qt's own
// helper widgets, the insides of boxes and lists, and other windows inside
// this one are passed over.

#include "look/skin/SkinTarget.h"

class QWidget;

namespace qm::look {

class PictureCache;

class WidgetSkinTarget : public SkinTarget {
public:
    WidgetSkinTarget(QWidget& window, PictureCache& pictures) : window_(window), pictures_(pictures) {}

    std::string name() const override;
    std::optional<std::string> sizeName() const override;
    std::vector<std::unique_ptr<SkinControl>> controls() override;
    void setBackgroundPicture(const std::filesystem::path& file) override;
    void loadCachePicture(CacheElement element, const std::filesystem::path& file) override;

    QWidget& window() const { return window_; }

private:
    QWidget& window_;
    PictureCache& pictures_;
};

}  // namespace qm::look
