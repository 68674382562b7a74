// qm-drawcheck: prints the readability figures of saved drawings.
//
//   qm-drawcheck FILE.vsdx...   one block of "name value" lines per file

#include "drawcheck/DrawingCheck.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qm-drawcheck FILE.vsdx...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            const auto figures = qm::drawcheck::checkDrawing(argv[i]);
            std::cout << "# " << argv[i] << "\n" << qm::drawcheck::describe(figures);
            if (!figures.readable()) status = 1;
        } catch (const std::exception& e) {
            std::cerr << "qm-drawcheck: " << e.what() << "\n";
            status = 2;
        }
    }
    return status;
}
