#include "shell/DirectoryChooserWindow.h"

#include "core/DirectoryChooser.h"
#include "look/controls/ControlTag.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>

namespace qm {

namespace {
const QString kParentEntry = "..";
}  // namespace

DirectoryChooserWindow::DirectoryChooserWindow(look::LookContext& look, DirectoryChooser& logic,
                                               std::filesystem::path localIni)
    : SkinnedWindow(look, "setDirectory", look::kSize500x300, "SET FOLDER/FILE LOCATION",
                    Chrome::CloseOnly),
      logic_(logic), localIni_(std::move(localIni)), Drive1_(new QComboBox(this)),
      Dir1_(new QListWidget(this)), File1_(new QListWidget(this)), filter_(new QComboBox(this)) {
    auto* hint = new QLabel("Locate and double-click on directory or file", this);
    hint->setObjectName("Label1");
    look::setTag(*hint, "Label");
    Drive1_->setObjectName("Drive1");
    Dir1_->setObjectName("Dir1");
    File1_->setObjectName("File1");
    filter_->setObjectName("cboFileFilter");
    filter_->addItem("IDMS Report (*.txt *.text)", QStringList{"*.txt", "*.text"});
    filter_->addItem("All files (*)", QStringList{"*"});

    // The "drives" of this system are its mounted file systems.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) Drive1_->addItem(volume.rootPath());

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 40, 12, 12);
    grid->addWidget(hint, 0, 0, 1, 2);
    grid->addWidget(Drive1_, 1, 0);
    grid->addWidget(filter_, 1, 1);
    grid->addWidget(Dir1_, 2, 0);
    grid->addWidget(File1_, 2, 1);

    connect(Drive1_, &QComboBox::textActivated, this, [this](const QString& root) { setFolder(root); });
    connect(Dir1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFolderEntry(item->text()); });
    connect(File1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { openFile(item->text()); });
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });

    // The lists start at the process's current folder; nothing is stored yet.
    folder_ = QDir::currentPath();
    fillFolders();
    fillFiles();
}

void DirectoryChooserWindow::setReportFileMode(bool on) {
    File1_->setVisible(on);
    filter_->setVisible(on);
}

bool DirectoryChooserWindow::reportFileMode() const { return !File1_->isHidden(); }

void DirectoryChooserWindow::setFolder(const QString& path) {
    const QDir dir(path);
    if (!dir.exists()) return;  // a folder that cannot be opened leaves the list where it was
    folder_ = dir.absolutePath();
    fillFolders();
    fillFiles();
    logic_.folderChanged(folder_.toStdString(), reportFileMode());
}

void DirectoryChooserWindow::openFolderEntry(const QString& entry) {
    QDir dir(folder_);
    if (entry == kParentEntry ? dir.cdUp() : dir.cd(entry)) setFolder(dir.absolutePath());
}

void DirectoryChooserWindow::openFile(const QString& name) {
    // The whole window goes, its frame in the main window's area included.
    if (logic_.fileDoubleClicked(folder_.toStdString(), name.toStdString())) unload();
}

void DirectoryChooserWindow::fillFolders() {
    Dir1_->clear();
    QDir dir(folder_);
    if (!dir.isRoot()) Dir1_->addItem(kParentEntry);
    Dir1_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void DirectoryChooserWindow::fillFiles() {
    File1_->clear();
    const QDir dir(folder_);
    File1_->addItems(dir.entryList(filter_->currentData().toStringList(), QDir::Files,
                                   QDir::Name | QDir::IgnoreCase));
}

void DirectoryChooserWindow::closeEvent(QCloseEvent* event) {
    SaveINISettings(localIni_);
    event->accept();
}

}  // namespace qm
