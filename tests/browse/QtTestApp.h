#pragma once
// One QApplication for the window tests of a test program.

#include <QApplication>

namespace qm::test {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "browse_ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace qm::test
