// Quillmap: builds the Qt application, finds the program folder and runs the
// start-up, which shows the main window.

#include "ApplicationShell.h"
#include "EndingSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// The program from the start-up to its close; the exit code.
int runProgram(const std::filesystem::path& root, int& endingSignal) {
    qm::ApplicationShell shell{qm::ProgramFolder(root)};
    // Heard from the start-up on: a signal that comes while it asks the
    // user something ends the program as well.
    const qm::EndingSignals endingSignals([&shell](int signal) { shell.endOnSignal(signal); });
    if (shell.start() == qm::StartupResult::Failed) return 1;
    const int code = shell.ending() ? 0 : QApplication::exec();
    shell.finishEnding();
    endingSignal = endingSignals.first();
    return code;
}

}  // namespace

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

    int endingSignal = 0;
    const int code = runProgram(root, endingSignal);
    if (endingSignal) qm::endBySignal(endingSignal);
    return code;
}
