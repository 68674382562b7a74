/*
 * The drawing viewer: a fixed 640 by 480 widget holding a DrawingView and an OPEN FILE picture
 * button, placed in an MDI area by Form_Load. A drawing reaches the view in three ways. setSrc
 * with a path lets the view read the file. setSrc with a laid-out drawing shows a drawing already
 * read. showPreview shows a drawing during a run. previewed_ records which of these came last, so
 * endPreviews can put back the drawing shown before the run. upForPreviews_ lets endPreviews hide
 * again a window that only the previews brought up.
 */
#include "browse/drawing/ViewVisioFile.h"

#include "browse/model/ChosenDrawingFile.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "core/ui/ActiveChild.h"
#include "draw/render/DrawingView.h"
#include "look/chrome/BodyDrag.h"
#include "look/chrome/ChromeFonts.h"
#include "look/chrome/PictureCache.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/controls/PictureButton.h"
#include "look/skin/LookContext.h"
#include "look/skin/SkinsAndColors.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qm::browse {

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The button sits 8 pixels in from the right and bottom edges: x = 640 - 112 = 528, plus width
// 104, ends at 632; y = 480 - 30 = 450, plus height 22, ends at 472.
const QRect kOpenFile(kWidth - 112, kHeight - 30, 104, 22);

}  // namespace

ViewVisioFile::ViewVisioFile(look::LookContext& look, ViewVisioFileServices services)
    : services_(std::move(services)) {
    setObjectName("ViewVisioFile");
    setWindowTitle("View Visio File");
    setFixedSize(kWidth, kHeight);

    drawingControl_ = new draw::DrawingView(this);
    drawingControl_->setObjectName("DrawingControl2");
    // The view fills the window apart from an 8-pixel margin and the 30-pixel strip for the
    // button, which gives 624 by 434 pixels.
    drawingControl_->setGeometry(8, 8, kWidth - 16, kHeight - 46);
    drawingControl_->setOpeningZoom(0.75);

    auto* picture = new look::ImageControl(look::ImageControl::Fit::Stretch, this);
    picture->setObjectName("Image2");
    look::setTag(*picture, "Button");
    picture->setGeometry(kOpenFile);
    auto* label = new QLabel("OPEN FILE", this);
    label->setObjectName("BrisleButton4");
    look::setTag(*label, "ButtonLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(look::buttonCaptionFont());
    // The caption sits inside the picture, inset 6 pixels at the sides and 3 at the top and
    // bottom.
    label->setGeometry(kOpenFile.adjusted(6, 3, -6, -3));
    openFile_ = new look::PictureButton(*label, *picture, look::PictureButton::MouseMode::Label, look.skins.state(),
                                        look.pictures);
    openFile_->showLook(look::ButtonLook::Released);
    connect(openFile_, &look::PictureButton::clicked, this, &ViewVisioFile::BrisleButton4_Click);

    new look::BodyDrag(*this);
}

ViewVisioFile::~ViewVisioFile() = default;

void ViewVisioFile::Form_Load(QMdiArea& area) {
    // The close box is drawn only for a frame with a window menu.
    QMdiSubWindow* frame =
        area.addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Closing the frame deletes the frame, and this window with it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(windowTitle());
    frame->move(0, 0);
    // The window stays hidden until showInFront brings it up, whether called directly or by a
    // preview.
    frame->hide();
}

// Null until Form_Load has put the window into a frame.
QMdiSubWindow* ViewVisioFile::frame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void ViewVisioFile::showInFront() {
    QMdiSubWindow* f = frame();
    if (!f) return;
    // A minimized frame would stay minimized after show(), so it is restored first.
    if (f->isMinimized()) f->showNormal();
    f->show();
    f->raise();
    activateChild(*f);
}

bool ViewVisioFile::setSrc(const std::string& path) {
    // Records that a chosen drawing is showing, not a preview, so the end of a run leaves it in
    // place.
    previewed_.drawingShown(path);
    return showSource(path);
}

void ViewVisioFile::setSrc(const std::string& path, draw::LaidOutDrawing drawing) {
    previewed_.drawingShown(path);
    src_ = path;
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
}

void ViewVisioFile::showPreview(const std::string& path, draw::LaidOutDrawing drawing) {
    // Only a run's first preview makes this check. If the frame was hidden at that moment, the run
    // brought it up. Without a frame the flag stays false.
    if (!previewed_.onPreview() && frame() && !frame()->isVisible()) upForPreviews_ = true;
    previewed_.previewShown();
    src_ = path;
    drawingControl_->showLaidOut(QString::fromStdString(path), std::move(drawing));
    showInFront();
}

void ViewVisioFile::endPreviews(const DrawingReader& read) {
    // runEnded gives a path only when the run ended on a preview. An empty path means nothing was
    // shown before, so nothing is read and null is shown.
    if (const auto back = previewed_.runEnded()) setSrc(*back, back->empty() ? nullptr : read(*back));
    // The window is hidden again only when the previews brought it up and it ends with no drawing.
    // The flag is then cleared for the next run.
    if (upForPreviews_ && !drawingControl_->hasDrawing() && frame()) frame()->hide();
    upForPreviews_ = false;
}

bool ViewVisioFile::showSource(const std::string& path) {
    src_ = path;
    return drawingControl_->setSrc(QString::fromStdString(path));
}

void ViewVisioFile::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl alone with F4 closes the frame; any other key or modifier mix goes to the base
    // handler.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier && frame()) {
        frame()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::string ViewVisioFile::drawingFolder() const {
    try {
        // A blank setting falls through to the default folder, and so does a setting that throws
        // when read.
        if (std::string set = trimBlanks(services_.settings.getvisiolocation()); !set.empty()) return set;
    } catch (...) {
        // An unreadable setting only costs the starting place.
    }
    std::error_code ec;
    // With the error_code form, an unreadable folder counts as absent instead of throwing; "" then
    // leaves the start to the dialog.
    if (std::filesystem::is_directory(services_.defaultDrawingFolder, ec)) return services_.defaultDrawingFolder.string();
    return {};
}

void ViewVisioFile::BrisleButton4_Click() {
    // Without a dialog hook the name is empty.
    const std::string name = services_.chooseFile ? services_.chooseFile(drawingFolder()) : std::string();
    switch (judgeChosenDrawingFile(name)) {
    case ChosenDrawingFile::NotSelected:
        services_.ui.inform("Request denied. File not selected");
        return;
    case ChosenDrawingFile::NotADrawing:
        services_.ui.inform("Request denied. Must be a VISIO (.VSD or .VSDX) file.");
        return;
    case ChosenDrawingFile::Missing:
        return;  // the drawing shown stays
    case ChosenDrawingFile::Accepted: {
        const std::optional<draw::LaidOutDrawing> drawing =
            services_.readFile ? services_.readFile(name) : draw::readLaidOutDrawing(name);
        // No value means the read stopped early and any reason has already been told, so the view
        // is left as it is.
        if (!drawing) return;
        // A value holding null means the file could not be read.
        if (!*drawing) {
            services_.ui.inform("The drawing file could not be read: " + name);
            return;
        }
        // Goes through setSrc, so the drawing counts as chosen rather than previewed.
        setSrc(name, *drawing);
        return;
    }
    }
}

}  // namespace qm::browse
