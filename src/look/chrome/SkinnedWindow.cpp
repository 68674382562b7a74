/*
 * Builds a frameless child window for an MDI area that paints its own chrome: a title label, a
 * close picture, an optional minimise picture, and a body that drags the frame. Position and size
 * are kept in twips and converted to pixels whenever they are applied. Drags, load steps and
 * CenterForm all update the same fields that SaveINISettings writes. load wraps the widget in a
 * QMdiSubWindow the first time, registers it, and then runs the skin steps in order; a failing
 * step either ends the load or is logged and skipped. Minimising gives the frame normal subwindow
 * flags so the area can show its bar, and restoring makes it frameless again.
 */
#include "look/chrome/SkinnedWindow.h"

#include "core/IniFile.h"
#include "look/chrome/BodyDrag.h"
#include "look/chrome/ChromeArt.h"
#include "look/chrome/CaptionButton.h"
#include "look/controls/CaptionFit.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/Twips.h"
#include "look/skin/WindowRegistry.h"
#include "look/skin/WindowSize.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace qm::look {

namespace {

// The built-in face: a title band over a light body, inside a thin edge.
constexpr int kTitleBandPixels = 36;
// The title band's colours; titleGround averages them when no background picture is set.
const QColor kBandTop(56, 102, 170), kBandBottom(24, 62, 120);

// A subwindow without the area's own frame and title bar, because the window draws its own chrome.
constexpr Qt::WindowFlags kFramelessChild = Qt::SubWindow | Qt::FramelessWindowHint;

QRect pixelsOf(const QRect& twips) {
    return {twipsToPixels(twips.left()), twipsToPixels(twips.top()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

}  // namespace

SkinnedWindow::SkinnedWindow(LookContext& look, const QString& name, std::string_view sizeName, const QString& caption,
                             Chrome chrome, QWidget* parent)
    : QWidget(parent),
      look_(look),
      target_(*this, look.pictures),
      sizeName_(QString::fromUtf8(sizeName.data(), static_cast<qsizetype>(sizeName.size()))) {
    setObjectName(name);
    setWindowTitle(caption);
    // An unknown size name falls back to 12750 x 7650 twips, so the window still has a size.
    const TwipsSize size = sizeOfSizeName(sizeName).value_or(TwipsSize{12750, 7650});
    widthTwips_ = size.width;
    heightTwips_ = size.height;
    QWidget::resize(twipsToPixels(widthTwips_), twipsToPixels(heightTwips_));

    drag_ = new BodyDrag(*this);
    // The frame has already moved when moved fires, so only the twips fields are updated; these
    // are what SaveINISettings writes.
    connect(drag_, &BodyDrag::moved, this, [this](QPoint topLeft) {
        leftTwips_ = pixelsToTwips(topLeft.x());
        topTwips_ = pixelsToTwips(topLeft.y());
    });

    caption_ = new QLabel(caption, this);
    caption_->setObjectName("lblCaption");
    // The TitleColor tag makes SetColors give the caption the title colour.
    setTag(*caption_, "TitleColor");
    caption_->setFont(verdanaFont(9.75, true));
    // The caption starts 150 twips in and stops 1800 twips short of the right edge, which leaves
    // room for the caption pictures.
    caption_->setGeometry(pixelsOf({150, 120, widthTwips_ - 1800, 300}));
    // The filter reruns keepBelowTitleBand whenever the caption moves or resizes.
    caption_->installEventFilter(this);

    // Queued clicks: the picture's own release handling ends before the window goes.
    close_ = addCaptionPicture("imgClose", "Close", ChromeKind::Close, widthTwips_ - 420, 180,
                               chrome != Chrome::CloseOnlyKeepsLook);
    connect(close_->findChild<CaptionButton*>(), &CaptionButton::clicked, this, [this] { unload(); },
            Qt::QueuedConnection);
    // Only CloseAndMinimize adds a minimise picture. Without one, paintEvent covers the minimise
    // room of a skin background.
    if (chrome == Chrome::CloseAndMinimize) {
        minimize_ = addCaptionPicture("imgMinimize", "Minimize", ChromeKind::Minimize, widthTwips_ - 750, 195, true);
        connect(minimize_->findChild<CaptionButton*>(), &CaptionButton::clicked, this, [this] { minimize(); },
                Qt::QueuedConnection);
    }
}

// Each caption picture shows its kind's released picture at its own size. It gets a CaptionButton
// child, which the constructor then finds with findChild to connect its click.
ImageControl* SkinnedWindow::addCaptionPicture(const QString& name, const QString& tag, ChromeKind kind,
                                               int leftTwips, int topTwips, bool changesLook) {
    auto* image = new ImageControl(ImageControl::Fit::OwnSize, this);
    image->setObjectName(name);
    setTag(*image, tag);
    image->setToolTip(tag);
    image->setPicture(look_.pictures.picture(pictureFor(kind, ButtonLook::Released)));
    image->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    new CaptionButton(*image, kind, look_.pictures, changesLook);
    return image;
}

// Removes the window from the registry on destruction, which pairs with the add in load.
SkinnedWindow::~SkinnedWindow() { look_.windows.remove(target_); }

// Copies the size name given at construction into Tag2, which LoadSkins checks and the Resize step
// reads.
void SkinnedWindow::LoadINISettings() { setTag2(sizeName_); }

bool SkinnedWindow::load(QMdiArea& area, LoadGuard guard) {
    // The subwindow is made on the first load only and reused after that. WA_DeleteOnClose makes
    // closing the frame delete it, together with this window inside it.
    if (!frame_) {
        frame_ = area.addSubWindow(this, kFramelessChild);
        frame_->setAttribute(Qt::WA_DeleteOnClose);
        frame_->setWindowTitle(windowTitle());
        // The minimised bar shows the title alone, not the toolkit's emblem.
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        frame_->setWindowIcon(QIcon(blank));
        connect(frame_, &QMdiSubWindow::windowStateChanged, this, &SkinnedWindow::frameStateChanged);
    }
    look_.windows.add(target_);

    // The order matters: LoadINISettings sets the size name that LoadSkins checks and Resize
    // reads, and Move places the frame after it has been resized.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"LoadINISettings", [this] { LoadINISettings(); }},
        {"LoadSkins", [this] { look_.skins.LoadSkins(target_, true); }},
        {"SetColors", [this] { look_.skins.SetColors(target_); }},
        {"Resize",
         [this] {
             const auto size = sizeOfSizeName(Tag2().toStdString());
             if (!size) throw SkinError("The window " + objectName().toStdString() + " has no known size name");
             resizeTwips(size->width, size->height);
         }},
        {"Move", [this] { moveTwips(kSkinnedWindowLeft, kSkinnedWindowTop); }},
    };
    // With EndAtFailure, the first failing step returns false before the window is shown.
    // Otherwise the failure is logged under the step's name and the next step runs.
    for (const auto& [name, step] : steps) {
        try {
            step();
        } catch (const std::exception& error) {
            if (guard == LoadGuard::EndAtFailure) return false;
            look_.skins.logSkippedStep(objectName().toStdString(), name, error.what());
        }
    }
    // Runs after all the steps, whether or not any failed, so the body sits below the caption
    // before the frame is shown.
    keepBelowTitleBand();
    fitCaptions(*this);
    frame_->show();
    return true;
}

void SkinnedWindow::moveTwips(int left, int top) {
    leftTwips_ = left;
    topTwips_ = top;
    applyGeometry();
}

void SkinnedWindow::resizeTwips(int width, int height) {
    widthTwips_ = width;
    heightTwips_ = height;
    applyGeometry();
}

// While the frame is minimised only the twips change, and frameStateChanged applies them on
// restore. Before the first load there is no frame, so the widget itself is placed.
void SkinnedWindow::applyGeometry() {
    const QRect pixels(twipsToPixels(leftTwips_), twipsToPixels(topTwips_), twipsToPixels(widthTwips_),
                       twipsToPixels(heightTwips_));
    if (frame_ && !frame_->isMinimized())
        frame_->setGeometry(pixels);
    else if (!frame_)
        setGeometry(pixels);
}

// Writes only the position, under a section named after the object name; the size comes from the
// size name.
void SkinnedWindow::SaveINISettings(const std::filesystem::path& localIni) const {
    const std::string section = objectName().toStdString();
    WriteINI(section, "Left", std::to_string(leftTwips_), localIni);
    WriteINI(section, "Top", std::to_string(topTwips_), localIni);
}

bool SkinnedWindow::unload() { return frame_ ? frame_->close() : close(); }

// switchingFrame_ keeps frameStateChanged from reacting to the state changes caused here. Normal
// subwindow flags let the area draw its minimised bar with the title.
void SkinnedWindow::minimize() {
    if (!frame_ || frame_->isMinimized()) return;
    switchingFrame_ = true;
    frame_->setWindowFlags(Qt::SubWindow);
    frame_->showMinimized();
    switchingFrame_ = false;
}

bool SkinnedWindow::isMinimizedInArea() const { return frame_ && frame_->isMinimized(); }

void SkinnedWindow::frameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    if (switchingFrame_) return;
    // Acts only on a change from minimised to not minimised.
    if (!oldState.testFlag(Qt::WindowMinimized) || newState.testFlag(Qt::WindowMinimized)) return;
    // Back from minimised: frameless again, at the size and place it had.
    switchingFrame_ = true;
    frame_->setWindowFlags(kFramelessChild);
    frame_->showNormal();
    applyGeometry();
    switchingFrame_ = false;
}

PictureButton& SkinnedWindow::addPictureButton(const QString& labelName, const QString& pictureName,
                                               const QString& caption, const QRect& twips,
                                               PictureButton::MouseMode mode, const QFont& font) {
    auto* picture = new ImageControl(ImageControl::Fit::Stretch, this);
    picture->setObjectName(pictureName);
    setTag(*picture, "Button");
    picture->setGeometry(pixelsOf(twips));
    // The picture shows the released button until the PictureButton takes over.
    picture->setPicture(look_.pictures.picture(CacheElement::ButtonUp));

    // The label covers the picture's middle; the margin around it is the picture's.
    auto* label = new QLabel(caption, this);
    label->setObjectName(labelName);
    setTag(*label, "ButtonLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    // The label is inset 6 pixels left and right and 3 pixels top and bottom, so a 95 x 23 pixel
    // button gives an 83 x 17 label with the picture's edge showing around it. It is raised above
    // the picture made before it.
    label->setGeometry(pixelsOf(twips).adjusted(6, 3, -6, -3));
    label->raise();

    auto* button = new PictureButton(*label, *picture, mode, look_.skins.state(), look_.pictures);
    button->showLook(ButtonLook::Released);
    return *button;
}

void SkinnedWindow::dragFrom(QWidget& control) { drag_->dragFrom(control); }

void SkinnedWindow::setBackgroundPicture(const QPixmap& picture) {
    background_ = picture;
    update();
}

// Without a background this is the band's average: (56+24)/2, (102+62)/2, (170+120)/2 gives 40,
// 82, 145. With a background, it samples the picture at half the caption's left offset and at the
// caption's vertical centre, clamped into the picture.
QColor SkinnedWindow::titleGround() const {
    if (background_.isNull())
        return QColor((kBandTop.red() + kBandBottom.red()) / 2, (kBandTop.green() + kBandBottom.green()) / 2,
                      (kBandTop.blue() + kBandBottom.blue()) / 2);
    // Left of the title, clear of the window's edge, at the title's middle.
    const QImage picture = background_.toImage();
    const int x = std::clamp(caption_->x() / 2, 0, picture.width() - 1);
    const int y = std::clamp(caption_->geometry().center().y(), 0, picture.height() - 1);
    return picture.pixelColor(x, y);
}

// The band's height repeats the caption's top margin below the caption: a caption at y 8 that is
// 20 high gives 36.
int SkinnedWindow::titleBandHeight() const { return 2 * caption_->y() + caption_->height(); }

namespace {
// Room between the title band and a laid-out body.
constexpr int kBelowBand = 4;
// Where a control was placed when it was made, before any band moved it.
constexpr const char* kDesignedTop = "designedTop";
}  // namespace

// A laid-out body gets a larger top margin; otherwise the direct child controls are moved down.
// Each control's first y is stored once as designedTop, so repeated calls shift from the designed
// place and never add up.
void SkinnedWindow::keepBelowTitleBand() {
    const int band = titleBandHeight();
    if (QLayout* body = layout()) {
        const QMargins margins = body->contentsMargins();
        body->setContentsMargins(margins.left(), band + kBelowBand, margins.right(), margins.bottom());
        return;
    }
    std::vector<QWidget*> controls;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == caption_ || control == close_ || control == minimize_) continue;
        if (!control->property(kDesignedTop).isValid()) control->setProperty(kDesignedTop, control->y());
        controls.push_back(control);
    }
    if (controls.empty()) return;
    const auto designedTop = [](const QWidget* control) { return control->property(kDesignedTop).toInt(); };
    const int firstRow = designedTop(*std::min_element(controls.begin(), controls.end(),
                                                       [&](auto* a, auto* b) { return designedTop(a) < designedTop(b); }));
    // The row keeps its own spacing: whatever starts within the shift of the
    // band moves with it, so captions stay centred on their pictures.
    const int shift = std::max(0, band - firstRow);
    for (QWidget* control : controls)
        if (designedTop(control) < band + shift) control->move(control->x(), designedTop(control) + shift);
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == caption_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        keepBelowTitleBand();
    return QWidget::eventFilter(watched, event);
}

// A skin's backgrounds are shared by every window of a size and leave room
// for a minimise picture beside the close picture. A window without one
// covers that room with its title band and keeps a recess for the close
// picture alone.
void SkinnedWindow::coverMinimizeRoom(QPainter& painter) const {
    const QRect close = close_->geometry();
    const QRectF recess = captionRecess(close);
    // A minimise picture with its gap takes less than three close pictures.
    const QRect room = recess.adjusted(-3 * close.width(), -1, 1, 1).toAlignedRect();
    const int bandColumn = room.left() - 1;
    // Nothing is drawn when there is no band column to the left, when the room reaches below the
    // band, or when the background does not cover the room.
    if (bandColumn < 0 || room.bottom() >= titleBandHeight() || !background_.rect().contains(room)) return;
    // The band shades from top to bottom only: one column of it stretched covers the room.
    painter.drawPixmap(room, background_, QRect(bandColumn, room.top(), 1, room.height()));
    // The recess's ground is the background's pixel at the close picture's centre.
    const QColor ground = background_.copy(QRect(close.center(), QSize(1, 1))).toImage().pixelColor(0, 0);
    paintCaptionRecess(painter, recess, ground);
}

void SkinnedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background_.isNull()) {
        // Filling first means any part not covered by a smaller background picture shows the
        // palette's window colour.
        painter.fillRect(rect(), palette().window());
        painter.drawPixmap(0, 0, background_);
        if (!minimize_) coverMinimizeRoom(painter);
        return;
    }
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, QColor(236, 241, 248));
    body.setColorAt(1, QColor(214, 224, 238));
    painter.fillRect(rect(), body);
    QLinearGradient band(0, 0, 0, kTitleBandPixels);
    band.setColorAt(0, kBandTop);
    band.setColorAt(1, kBandBottom);
    painter.fillRect(QRect(0, 0, width(), kTitleBandPixels), band);
    painter.setPen(QColor(18, 52, 100));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Leaves the window where it is while the main window is minimised or maximised. Example: a 1000
// pixel viewport and a 600 pixel window give a left of 200 pixels, converted back to twips; a
// window larger than the viewport gets a negative offset.
void CenterForm(QMdiArea& container, SkinnedWindow& form) {
    const QWidget* mainWindow = container.window();
    if (mainWindow && (mainWindow->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
    const QSize area = container.viewport()->size();
    form.moveTwips(pixelsToTwips((area.width() - twipsToPixels(form.Width())) / 2),
                   pixelsToTwips((area.height() - twipsToPixels(form.Height())) / 2));
}

}  // namespace qm::look
