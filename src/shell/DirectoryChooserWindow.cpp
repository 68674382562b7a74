/*
 * A folder and file browser in a skinned window: a box of mounted volumes, a path box, a folder
 * list and a file list filtered by type. Every change of folder goes through startAt or setFolder.
 * Both store the absolute path in folder_ and refill both lists through showFolder, but only
 * setFolder tells the chooser logic, passing whether the file list is shown. A double-click on a
 * file hands it to the logic, which may end the window. Closing the window writes the settings to
 * the local INI path given at construction.
 */
#include "shell/DirectoryChooserWindow.h"

#include "core/DirectoryChooser.h"
#include "look/controls/ControlTag.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>

namespace qm {

namespace {
// The parent entry at the top of the folder list. openFolderEntry tells it apart from a real
// subfolder by this text, because the listing itself leaves out "." and "..".
const QString kParentEntry = "..";
}  // namespace

DirectoryChooserWindow::DirectoryChooserWindow(look::LookContext& look, DirectoryChooser& logic,
                                               std::filesystem::path localIni)
    : SkinnedWindow(look, "setDirectory", look::kSize500x300, "SET FOLDER/FILE LOCATION",
                    Chrome::CloseOnly),
      logic_(logic), localIni_(std::move(localIni)), grid_(new QGridLayout(this)), Drive1_(new QComboBox(this)),
      txtFolder_(new QLineEdit(this)), Dir1_(new QListWidget(this)), File1_(new QListWidget(this)),
      filter_(new QComboBox(this)) {
    auto* hint = new QLabel("Locate and double-click on directory or file", this);
    hint->setObjectName("Label1");
    look::setTag(*hint, "Label");
    Drive1_->setObjectName("Drive1");
    Dir1_->setObjectName("Dir1");
    File1_->setObjectName("File1");
    filter_->setObjectName("cboFileFilter");
    txtFolder_->setObjectName("txtFolder");
    txtFolder_->setToolTip("The current folder; type a folder and press Enter to open it");
    // Each filter carries its name patterns as item data, and fillFiles reads them from the
    // current entry. The first entry is current, so "*.txt" and "*.text" files show by default.
    filter_->addItem("IDMS Report (*.txt *.text)", QStringList{"*.txt", "*.text"});
    filter_->addItem("All files (*)", QStringList{"*"});

    // The "drives" of this system are its mounted file systems.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) Drive1_->addItem(volume.rootPath());

    grid_->addWidget(hint, 0, 0, 1, 2);
    grid_->addWidget(Drive1_, 1, 0);
    grid_->addWidget(filter_, 1, 1);
    grid_->addWidget(txtFolder_, 2, 0, 1, 2);
    grid_->addWidget(Dir1_, 3, 0);
    grid_->addWidget(File1_, 3, 1);
    grid_->setContentsMargins(12, 0, 12, 12);
    // A skin places the title in its own band, taller in some skins: the
    // controls follow it down.
    keepBelowTitleBand();

    // Picking a volume moves to its root. Like any folder that cannot be read, an unreadable root
    // is ignored.
    connect(Drive1_, &QComboBox::textActivated, this, [this](const QString& root) { setFolder(root); });
    connect(Dir1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFolderEntry(item->text()); });
    connect(File1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { openFile(item->text()); });
    // Only the file list depends on the filter, so the folder list is not refilled.
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
    connect(txtFolder_, &QLineEdit::returnPressed, this, [this] { openTypedFolder(txtFolder_->text()); });

    // Until the opener says where to start: the process's current folder.
    startAt(QDir::currentPath());
}

void DirectoryChooserWindow::setReportFileMode(bool on) {
    File1_->setVisible(on);
    filter_->setVisible(on);
}

// Uses isHidden rather than isVisible, so the mode reads correctly even before the window is
// shown: isVisible is false for every child of a hidden window.
bool DirectoryChooserWindow::reportFileMode() const { return !File1_->isHidden(); }

void DirectoryChooserWindow::startAt(const QString& path) {
    const QDir dir(path);
    // A path that does not exist falls back to the file-system root rather than leaving folder_
    // empty.
    folder_ = dir.exists() ? dir.absolutePath() : QDir::rootPath();
    showFolder();
}

void DirectoryChooserWindow::setFolder(const QString& path) {
    const QDir dir(path);
    if (!dir.exists() || !dir.isReadable()) return;  // a folder that cannot be opened leaves the list where it was
    folder_ = dir.absolutePath();
    showFolder();
    // Reported after the lists are refilled. The mode flag tells the logic whether this was the
    // report-file choice or the drawing-folder choice.
    logic_.folderChanged(folder_.toStdString(), reportFileMode());
}

void DirectoryChooserWindow::openTypedFolder(const QString& typed) {
    QString path = typed.trimmed();
    // A leading "~" alone or "~/" is replaced by the home folder, so "~/data" becomes the home
    // path plus "/data". Other text starting with "~" is taken as a relative name.
    if (path == "~" || path.startsWith("~/")) path = QDir::homePath() + path.mid(1);
    // Relative text resolves against the current folder; absolute text is kept as it is.
    const QDir dir(QDir(folder_).absoluteFilePath(path));
    // Empty text just restores the shown path without a message. Text that names no readable
    // folder is reported to the logic as typed, and the box is then reset to the current folder.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable()) {
        if (!path.isEmpty()) logic_.folderNotFound(typed.toStdString());
        txtFolder_->setText(folder_);
        return;
    }
    setFolder(dir.absolutePath());
}

void DirectoryChooserWindow::showFolder() {
    txtFolder_->setText(folder_);
    // The drive shown is the mounted file system that holds the folder.
    Drive1_->setCurrentIndex(Drive1_->findText(QStorageInfo(folder_).rootPath()));
    fillFolders();
    fillFiles();
}

void DirectoryChooserWindow::openFolderEntry(const QString& entry) {
    QDir dir(folder_);
    // cd and cdUp fail on a missing folder and leave the list unchanged. On success the move goes
    // through setFolder, so the logic hears of it.
    if (entry == kParentEntry ? dir.cdUp() : dir.cd(entry)) setFolder(dir.absolutePath());
}

void DirectoryChooserWindow::openFile(const QString& name) {
    // The whole window goes, its frame in the main window's area included.
    if (logic_.fileDoubleClicked(folder_.toStdString(), name.toStdString())) unload();
}

void DirectoryChooserWindow::fillFolders() {
    Dir1_->clear();
    QDir dir(folder_);
    // A root has no parent, so no ".." entry is offered there.
    if (!dir.isRoot()) Dir1_->addItem(kParentEntry);
    // Names are sorted ignoring case. Hidden folders are not listed; they are reached by typing
    // their path.
    Dir1_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void DirectoryChooserWindow::fillFiles() {
    File1_->clear();
    const QDir dir(folder_);
    File1_->addItems(dir.entryList(filter_->currentData().toStringList(), QDir::Files,
                                   QDir::Name | QDir::IgnoreCase));
}

void DirectoryChooserWindow::closeEvent(QCloseEvent* event) {
    // The settings are written before the close is accepted; this window never refuses a close.
    SaveINISettings(localIni_);
    event->accept();
}

}  // namespace qm
