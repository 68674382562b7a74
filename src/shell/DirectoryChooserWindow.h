#pragma once
// setDirectory: the folder and file chooser. With its file list shown it
// picks the report file; with the list hidden it picks the drawing folder.

#include "look/chrome/SkinnedWindow.h"

#include <filesystem>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace qm {

class DirectoryChooser;

class DirectoryChooserWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    DirectoryChooserWindow(look::LookContext& look, DirectoryChooser& logic, std::filesystem::path localIni);

    // File list shown: report-file mode; hidden: drawing-folder mode.
    void setReportFileMode(bool on);
    bool reportFileMode() const;

    // Opens the lists at path without raising the folder change: where the
    // chooser starts stores nothing.
    void startAt(const QString& path);
    // The folder list's path; setting it raises the folder change.
    void setFolder(const QString& path);
    // A folder typed into the path box (absolute, "~/..." or relative to
    // the current folder); hidden folders are reached this way.
    void openTypedFolder(const QString& typed);
    QString folder() const { return folder_; }

    // The user's double-click on an entry of the folder or the file list.
    void openFolderEntry(const QString& entry);
    void openFile(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFolder();
    void fillFolders();
    void fillFiles();

    DirectoryChooser& logic_;
    std::filesystem::path localIni_;
    QString folder_;
    QGridLayout* grid_;
    QComboBox* Drive1_;
    QLineEdit* txtFolder_;
    QListWidget* Dir1_;
    QListWidget* File1_;
    QComboBox* filter_;
};

}  // namespace qm
