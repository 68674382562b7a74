// Quillmap: builds the Qt application, finds the program folder and runs the
// start-up, which shows the main window.

#include "ApplicationShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillmap");

    const std::filesystem::path exeFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path userFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    std::filesystem::path root;
    try {
        root = qm::ProgramFolder::resolve(exeFolder, userFolder);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Quillmap",
                              QString("The program folder cannot be prepared:\n%1").arg(e.what()));
        return 1;
    }

    qm::ApplicationShell shell{qm::ProgramFolder(root)};
    if (shell.start() == qm::StartupResult::Failed) return 1;
    return QApplication::exec();
}
