// Quillmap: builds the Qt application, finds the program folder, opens the
// schema database and shows the main window.

#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillmap");

    const std::filesystem::path exeFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path userFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();

    qm::db::Connection schemaConnection;
    try {
        const qm::ProgramFolder folder(qm::ProgramFolder::resolve(exeFolder, userFolder));
        schemaConnection = qm::openSchemaDatabase(folder);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Quillmap",
                              QString("The schema database cannot be opened:\n%1").arg(QString::fromStdString(e.what())));
        return 1;
    }

    QMainWindow window;
    window.setObjectName("mdiMainMenu");
    window.setWindowTitle("Quillmap");
    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
