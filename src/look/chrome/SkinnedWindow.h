#pragma once
// The frame every skinned window shares: a frameless child of the main
// window's area with its size name (Tag2), title label, close and minimise
// pictures, the load steps that skin, colour, size and place it, dragging
// by its body, and its place in the list of open windows. Geometry is kept
// in twips.

#include "look/chrome/ChromeFonts.h"
#include "look/skin/LookContext.h"
#include "look/controls/PictureButton.h"
#include "look/skin/WidgetSkinTarget.h"

#include <QPixmap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <string_view>

class QLabel;
class QMdiArea;
class QPainter;

namespace qm::look {

class BodyDrag;
class CaptionButton;
class ImageControl;

class SkinnedWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tag2 READ Tag2 WRITE setTag2)
public:
    // Whether a failed load step is skipped or ends the load.
    enum class LoadGuard { SkipFailedStep, EndAtFailure };
    // The caption buttons of the title area.
    enum class Chrome { CloseAndMinimize, CloseOnly, CloseOnlyKeepsLook };

    SkinnedWindow(LookContext& look, const QString& name, std::string_view sizeName, const QString& caption,
                  Chrome chrome = Chrome::CloseAndMinimize, QWidget* parent = nullptr);
    ~SkinnedWindow() override;

    QString Tag2() const { return tag2_; }
    void setTag2(const QString& sizeName) { tag2_ = sizeName; }
    // Names the window's size: Tag2 := the size name it was made with.
    virtual void LoadINISettings();

    // Opens the window in the area as a frameless child and runs the load
    // steps: size name, skin, colours, size, place. False when a step failed
    // under EndAtFailure; the window is then not shown and the caller
    // decides what to do with it.
    bool load(QMdiArea& area, LoadGuard guard = LoadGuard::SkipFailedStep);

    QMdiSubWindow* frame() const { return frame_; }

    int Left() const { return leftTwips_; }
    int Top() const { return topTwips_; }
    int Width() const { return widthTwips_; }
    int Height() const { return heightTwips_; }
    void moveTwips(int left, int top);
    void resizeTwips(int width, int height);

    // Writes the window's place in twips, keys Left then Top, into the
    // section of the settings file named after the window (the chooser does
    // this when it closes; nothing reads the place back).
    void SaveINISettings(const std::filesystem::path& localIni) const;

    // Closes the window as a whole; its own closing may refuse.
    bool unload();
    // Minimises inside the main window; while minimised the window has a
    // titled frame, so it can be seen and restored.
    void minimize();
    bool isMinimizedInArea() const;

    QLabel& lblCaption() const { return *caption_; }
    ImageControl& imgClose() const { return *close_; }
    ImageControl* imgMinimize() const { return minimize_; }

    // A picture button: the picture at the rectangle (twips) and its caption
    // label over the picture's middle.
    PictureButton& addPictureButton(const QString& labelName, const QString& pictureName, const QString& caption,
                                    const QRect& twips, PictureButton::MouseMode mode = PictureButton::MouseMode::Label,
                                    const QFont& font = buttonCaptionFont());
    // A control that drags the window like its body.
    void dragFrom(QWidget& control);

    // The background picture; without one the built-in face is drawn.
    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& backgroundPicture() const { return background_; }
    // The colour behind the window's title: the title colour reads on it.
    QColor titleGround() const;
    // The height of the title band in pixels; the title sits in its middle,
    // so the band ends as far below the title as it begins above it.
    int titleBandHeight() const;
    // Keeps the body's controls below the title band, which each skin
    // places and some make taller: a layout's top margin follows the band,
    // and in a window of fixed places the first row of controls moves down
    // as one by as much as the band reaches into it. Runs whenever the skin
    // moves the title.
    void keepBelowTitleBand();

    SkinTarget& skinTarget() { return target_; }
    LookContext& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageControl* addCaptionPicture(const QString& name, const QString& tag, ChromeKind kind, int leftTwips,
                                    int topTwips, bool changesLook);
    void applyGeometry();
    void coverMinimizeRoom(QPainter& painter) const;
    void frameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    LookContext& look_;
    WidgetSkinTarget target_;
    QString sizeName_;
    QString tag2_;
    QLabel* caption_ = nullptr;
    ImageControl* close_ = nullptr;
    ImageControl* minimize_ = nullptr;
    QPointer<QMdiSubWindow> frame_;
    QPixmap background_;
    BodyDrag* drag_ = nullptr;

    int leftTwips_ = 0, topTwips_ = 0, widthTwips_ = 0, heightTwips_ = 0;

    bool switchingFrame_ = false;
};

// Moves the form to the middle of the area (when the main window is in its
// normal state).
void CenterForm(QMdiArea& container, SkinnedWindow& form);

}  // namespace qm::look
