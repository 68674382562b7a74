/*
 * Builds the about window: a skinned 500 x 300 frame that holds a column of word-wrapped notes on
 * what the program does and what it needs. The last note ends in the help address from the
 * application info.
 */
#include "shell/AboutWindow.h"

#include "core/AppInfo.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/ControlTag.h"
#include "look/skin/WindowSize.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm {

AboutWindow::AboutWindow(look::LookContext& look)
    : SkinnedWindow(look, "frmAbout", look::kSize500x300, "ABOUT QUILLMAP") {
    setWindowTitle("About Quillmap");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 44, 16, 12);
    int index = 0;
    // Each note gets its own label, named lblNote0, lblNote1 and so on in the order added. Each is
    // tagged "Label" for the skin and set in 8.25-point regular Verdana.
    auto add = [&](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString("lblNote%1").arg(index++));
        look::setTag(*label, "Label");
        label->setFont(look::verdanaFont(8.25, false));
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    add("This software takes IDMS schema report and extract all records, areas, fields and record relationships "
        "and draw schema diagrams using Visio.");
    add("1. You must have an  IDMS report file from the mainframe to extract IDMS records.");
    add("2.  Use Setting Option to set location of the Report File and where to save the Visio Files.");
    add("3.   Quillmap application requires access and Visio 2003 and up.");
    add("4.   You can draw diagrams into a single Visio page or multiple Visio pages");
    add(QString("5.   For more help visit ") + app_info::kHelpAddress);
    // The stretch takes up the spare height, so the notes stay packed at the top instead of
    // spreading down the window.
    layout->addStretch();
}

}  // namespace qm
