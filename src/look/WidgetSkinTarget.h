#pragma once
// A window as the skin operations see it: its name, its size name (the
// "Tag2" property, when it has one) and its named controls with their tags
// and kinds. Qt's own unnamed helper widgets are not controls.

#include "look/SkinTarget.h"

class QWidget;

namespace qm::look {

class PictureCache;

class WidgetSkinTarget : public SkinTarget {
public:
    WidgetSkinTarget(QWidget& window, const PictureCache& pictures) : window_(window), pictures_(pictures) {}

    std::string name() const override;
    std::optional<std::string> sizeName() const override;
    std::vector<std::unique_ptr<SkinControl>> controls() override;

    QWidget& window() const { return window_; }

private:
    QWidget& window_;
    const PictureCache& pictures_;
};

}  // namespace qm::look
