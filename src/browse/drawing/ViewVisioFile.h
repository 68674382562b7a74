#pragma once
// ViewVisioFile, the drawing viewer: a child window of the main window with
// a small title bar and a close box, no skin, showing one drawing file at
// zoom 0.75. OPEN FILE shows another drawing file. The drawing runs hand it
// every drawing they save; the scheduler's commands and EDIT VIEW show it.

#include "browse/drawing/DrawingReadAside.h"
#include "browse/model/PreviewedDrawing.h"
#include "draw/render/LaidOutDrawing.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QMdiArea;
class QMdiSubWindow;

namespace qm {
class SettingsStore;
class UiPort;
}  // namespace qm

namespace qm::draw {
class DrawingView;
}

namespace qm::look {
struct LookContext;
class PictureButton;
}  // namespace qm::look

namespace qm::browse {

struct ViewVisioFileServices {
    UiPort& ui;
    const SettingsStore& settings;
    // Where the drawing runs save when no drawing folder is set.
    std::filesystem::path defaultDrawingFolder;
    // The file-open dialog, starting in the folder given ("" leaves the
    // start to the dialog); "" when the user cancels.
    std::function<std::string(const std::string& startFolder)> chooseFile;
    // Reads the drawing OPEN FILE chose without freezing the windows (a
    // large one takes seconds): null when it cannot be read, nothing when it
    // was not read to the end (the user is leaving, or the reason is told).
    // Without it the file is read here.
    std::function<std::optional<draw::LaidOutDrawing>(const std::string& path)> readFile;
};

class ViewVisioFile : public QWidget {
    Q_OBJECT
public:
    ViewVisioFile(look::LookContext& look, ViewVisioFileServices services);
    ~ViewVisioFile() override;

    // Puts the window, hidden, at the top-left corner of the area.
    void Form_Load(QMdiArea& area);
    QMdiSubWindow* frame() const;
    // Shows the window in front of the others.
    void showInFront();

    // DrawingControl2.Src: the drawing shown ("" for none). A file that
    // cannot be read leaves the view empty and gives false.
    bool setSrc(const std::string& path);
    // The same, with the file at path already read and laid out (shared with
    // the other windows that show it).
    void setSrc(const std::string& path, draw::LaidOutDrawing drawing);
    const std::string& src() const { return src_; }
    // Shows a drawing run's preview, in front: the user watches the run.
    // When the run ends still on a preview, the window shows again the
    // drawing it showed before, as `read` gives it; a window that the run
    // brought up is not left up showing nothing.
    void showPreview(const std::string& path, draw::LaidOutDrawing drawing);
    void endPreviews(const DrawingReader& read);
    draw::DrawingView& DrawingControl2() const { return *drawingControl_; }
    look::PictureButton& openFileButton() const { return *openFile_; }

    // OPEN FILE.
    void BrisleButton4_Click();

protected:
    // Ctrl+F4 closes the window, as it closes a child window of the main
    // window on other desktops.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool showSource(const std::string& path);
    // Where OPEN FILE starts: among the saved drawings.
    std::string drawingFolder() const;

    ViewVisioFileServices services_;
    draw::DrawingView* drawingControl_ = nullptr;
    look::PictureButton* openFile_ = nullptr;
    std::string src_;
    // The window was hidden when the run's first preview brought it up.
    bool upForPreviews_ = false;
    PreviewedDrawing previewed_;
};

}  // namespace qm::browse
