/*
 * Builds a test bench of skin services around a shown main window, plus two demo windows filled
 * with sample controls for the look tests. LookBench's members are built in declaration order, so
 * the log, skins, picture cache and registry all exist before the constructor body runs. The body
 * then loads colours, shows the main window and registers it as a skin target. makeLargeDemo and
 * makeSmallDemo each create a SkinnedWindow on the bench's look context and parent every control
 * to it, so the window owns them and the caller receives only the window pointer.
 */
#include "DemoWindows.h"

#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/skin/WindowSize.h"
#include "look/controls/vbalProgressBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace qm::look::test {

namespace {

// Every label gets the same 8.25-point regular Verdana font and a pixel rectangle. The pointer is
// returned so a caller can change the font afterwards, as the small demo's title does.
QLabel* label(SkinnedWindow& window, const QString& name, const QString& text, const QString& tag, QRect pixels) {
    auto* result = new QLabel(text, &window);
    result->setObjectName(name);
    setTag(*result, tag);
    result->setFont(verdanaFont(8.25, false));
    result->setGeometry(pixels);
    return result;
}

}  // namespace

LookBench::LookBench() {
    skins.LoadColors();
    mainWindow = std::make_unique<QMainWindow>();
    mainWindow->setObjectName(kMainWindowName);
    area = new QMdiArea(mainWindow.get());
    mainWindow->setCentralWidget(area);
    mainWindow->resize(1000, 640);
    mainWindow->show();
    mainTarget = std::make_unique<WidgetSkinTarget>(*mainWindow, pictures);
    windows.add(*mainTarget);
}

LookBench::~LookBench() {
    // The windows unregister as they go, while the registry still exists.
    mainWindow.reset();
}

SkinnedWindow* makeLargeDemo(LookBench& bench) {
    auto* window = new SkinnedWindow(bench.look, "frm_Treeview", kSize850x510, "Schema Tree");
    label(*window, "Label1", "Schema", "Label", {24, 52, 120, 18});
    auto* schema = new QLineEdit("EMPSCHM", window);
    schema->setObjectName("txtSchema");
    schema->setGeometry(24, 72, 260, 22);
    label(*window, "Label2", "Records", "Label", {24, 104, 120, 18});
    auto* records = new QListWidget(window);
    records->setObjectName("lstRecords");
    records->addItems({"EMPLOYEE", "DEPARTMENT", "JOB", "OFFICE", "COVERAGE", "SKILL"});
    records->setGeometry(24, 124, 260, 300);

    window->addPictureButton("BrisleButton1", "imgSearch", "SEARCH", {4800, 1080, 1425, 345});
    window->addPictureButton("BrisleButton9", "imgRefresh", "REFRESH", {6375, 1080, 1425, 345});
    window->addPictureButton("ExpandAll", "imgExpandAll", "EXPAND", {7950, 1080, 1425, 345});
    window->addPictureButton("CollapseAll", "imgCollapseAll", "COLLAPSE", {9525, 1080, 1425, 345});
    // The returned reference is kept so that this button's caption can be disabled, giving the
    // demo one disabled picture-button caption.
    auto& draw = window->addPictureButton("BrisleButton4", "Image2", "DRAW DIAGRAM", {4800, 1620, 1425, 345});
    draw.caption().setEnabled(false);

    // The six buttons share the names "cmdMove" and "ImPaging", and the Index property, 0 to 5, on
    // both caption and picture tells them apart. Each sits 900 units right of the last, from 4800
    // to 9300.
    const char* paging[] = {"HM", "PUP", "UP", "DN", "PDN", "END"};
    for (int i = 0; i < 6; ++i) {
        auto& button = window->addPictureButton("cmdMove", "ImPaging", paging[i], {4800 + i * 900, 6600, 840, 345});
        button.caption().setProperty("Index", i);
        button.picture().setProperty("Index", i);
    }

    auto* bar1 = new vbalProgressBar(window);
    bar1->setObjectName("vbalProgressBar1");
    bar1->setGeometry(320, 204, 337, 17);
    applyProgressDesign(*bar1, verdanaFont(6.75, true));
    // 54 out of a maximum of 120 is 45 percent, so the caption reads "45% Complete. Loading
    // EMPLOYEE".
    bar1->setMax(120);
    bar1->setValue(54);
    bar1->setText(QString::number(qRound(bar1->Percent())) + "% Complete. Loading EMPLOYEE");
    bar1->show();
    auto* bar3 = new vbalProgressBar(window);
    bar3->setObjectName("vbalProgressBar3");
    bar3->setGeometry(320, 236, 337, 17);
    applyProgressDesign(*bar3, verdanaFont(6.75, true));
    // The maximum is left at its default of 100, so value 100 fills this bar completely.
    bar3->setValue(100);
    bar3->setText("Done");
    bar3->show();
    return window;
}

SkinnedWindow* makeSmallDemo(LookBench& bench) {
    auto* window = new SkinnedWindow(bench.look, "frmAbout", kSize500x300, "About");
    // The title overrides the helper's font with 12-point bold Verdana.
    label(*window, "Labelline1", "Quillmap", "ButtonLabel", {24, 60, 300, 22})->setFont(verdanaFont(12, true));
    label(*window, "Label2", "Schema browser and diagram tool", "ButtonLabel", {24, 92, 400, 18});
    label(*window, "Label3", "Version 0.1", "ButtonLabel", {24, 114, 400, 18});
    label(*window, "lblareaname", "Reads schema reports into a schema database.", "Label", {24, 150, 440, 18});
    return window;
}

}  // namespace qm::look::test
