/*
 * Adapts Qt widgets to SkinTarget: each call to controls walks the window's child widgets afresh
 * and wraps the named ones in WidgetSkinControl objects that refer to the widget and the shared
 * PictureCache without owning them. Picture files are read into either the window background or
 * the cache, and positions arrive in twips and are turned into pixels on move.
 */
#include "look/skin/WidgetSkinTarget.h"

#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/Twips.h"
#include "look/chrome/WindowBackground.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QVariant>
#include <QWidget>

namespace qm::look {

namespace {

class WidgetSkinControl : public SkinControl {
public:
    WidgetSkinControl(QWidget& widget, const PictureCache& pictures) : widget_(widget), pictures_(pictures) {}

    std::string name() const override { return widget_.objectName().toStdString(); }
    std::string tag() const override { return tagOf(widget_).toStdString(); }
    ControlKind kind() const override { return kindOf(widget_); }

    // A widget that is not an ImageControl ignores the call.
    void showPicture(CacheElement element) override {
        if (auto* image = qobject_cast<ImageControl*>(&widget_)) image->setPicture(pictures_.picture(element));
    }
    bool setTextColour(const Rgb& colour) override { return look::setTextColour(widget_, toQColor(colour)); }
    bool setBackColour(const Rgb& colour) override { return look::setBackColour(widget_, toQColor(colour)); }
    void moveTo(int leftTwips, int topTwips) override {
        // Rounds each coordinate to the nearest pixel: 1507 twips gives (1507 + 7) / 15 = 100
        // pixels.
        widget_.move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    }

private:
    QWidget& widget_;
    const PictureCache& pictures_;
};

}  // namespace

std::string WidgetSkinTarget::name() const { return window_.objectName().toStdString(); }

std::optional<std::string> WidgetSkinTarget::sizeName() const {
    const QVariant tag2 = window_.property("Tag2");
    // An absent property gives nullopt; a property set to an empty string gives "", which
    // LoadSkins rejects as well.
    if (!tag2.isValid()) return std::nullopt;
    return tag2.toString().toStdString();
}

namespace {

bool isQtHelper(const QWidget& widget) {
    const QString name = widget.objectName();
    // Unnamed widgets and Qt's own "qt_" widgets count as helpers.
    return name.isEmpty() || name.startsWith("qt_");
}

// Children first to last, depth first; a control's own insides and other
// windows are not walked into.
void collectControls(QWidget& parent, const PictureCache& pictures,
                     std::vector<std::unique_ptr<SkinControl>>& result) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Top-level windows, MDI sub-windows and the MDI area are skipped together with everything
        // inside them.
        if (!widget || widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget) || qobject_cast<QMdiArea*>(widget))
            continue;
        const bool named = !isQtHelper(*widget);
        if (named) result.push_back(std::make_unique<WidgetSkinControl>(*widget, pictures));
        // Helpers are looked through, so named widgets inside them still count; a named control is
        // entered only when its kind is Other.
        if (!named || kindOf(*widget) == ControlKind::Other) collectControls(*widget, pictures, result);
    }
}

}  // namespace

std::vector<std::unique_ptr<SkinControl>> WidgetSkinTarget::controls() {
    std::vector<std::unique_ptr<SkinControl>> result;
    // The wrappers hold references, so they must not outlive the window's widgets or the picture
    // cache.
    collectControls(window_, pictures_, result);
    return result;
}

void WidgetSkinTarget::setBackgroundPicture(const std::filesystem::path& file) {
    setWindowBackground(window_, readPictureFile(file));
}

void WidgetSkinTarget::loadCachePicture(CacheElement element, const std::filesystem::path& file) {
    pictures_.setPicture(element, readPictureFile(file));
}

}  // namespace qm::look
