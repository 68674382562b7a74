/*
 * Builds the about window as a vertical column of word-wrapped labels, each with its own object
 * name, followed by a stretch that keeps them at the top.
 */
#include "core/ui/AboutWindow.h"

#include "core/AppInfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About Quillmap");
    auto* layout = new QVBoxLayout(this);
    // Each call appends its label to the layout, so the order of the add calls below is the order
    // of the labels on screen.
    auto add = [&](const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    QLabel* title = add("lblCaption", "ABOUT QUILLMAP");
    // Only the caption gets a Tag property, set to the name TitleColor; the other labels carry
    // none.
    title->setProperty("Tag", "TitleColor");
    add("lblDescription",
        "This software takes IDMS schema report and extract all records, areas, fields and record relationships "
        "and draw schema diagrams using Visio.");
    add("lblNote1", "1. You must have an  IDMS report file from the mainframe to extract IDMS records.");
    add("lblNote2", "2.  Use Setting Option to set location of the Report File and where to save the Visio Files.");
    add("lblNote3", "3.   Quillmap application requires access and Visio 2003 and up.");
    add("lblNote4", "4.   You can draw diagrams into a single Visio page or multiple Visio pages");
    add("lblNote5", QString("5.   For more help visit ") + app_info::kHelpAddress);
    layout->addStretch();
    resize(500, 300);
}

}  // namespace qm
