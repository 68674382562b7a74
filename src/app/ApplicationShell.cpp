#include "ApplicationShell.h"

#include "core/SchemaDatabase.h"
#include "core/ui/AboutWindow.h"
#include "core/ui/DirectoryChooserWindow.h"
#include "core/ui/ReportViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

ApplicationShell::ApplicationShell(ProgramFolder folder)
    : folder_(std::move(folder)), log_(folder_.iniFolder()),
      main_(std::make_unique<MainWindow>(state_, log_,
                                         MainWindow::Hooks{{}, {}, {}, {}, [this] { schemaConnection_.close(); }})),
      hourglass_(main_.get()) {
    ui_.setParent(main_.get());
}

ApplicationShell::~ApplicationShell() = default;

StartupResult ApplicationShell::start() {
    return runStartup(folder_, state_, log_, ui_, *this, [] { QApplication::processEvents(); });
}

void ApplicationShell::openSchemaConnection() {
    schemaConnection_ = openSchemaDatabase(folder_);
    settings_ = std::make_unique<SettingsStore>(schemaConnection_, log_);
    commands_ = std::make_unique<MainWindowCommands>(state_, *settings_, log_, ui_, *this,
                                                     [] { QApplication::processEvents(); });
    chooserLogic_ = std::make_unique<DirectoryChooser>(*settings_, ui_, *this);
    main_->setCommands(commands_.get());
}

void ApplicationShell::showMainWindow() { main_->load(); }

QWidget* ApplicationShell::showChild(const QString& name, const std::function<QWidget*()>& create) {
    QPointer<QWidget>& slot = children_[name];
    if (!slot) {
        slot = create();
        const QSize wanted = slot->size();
        slot->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* frame = main_->mdiArea()->addSubWindow(slot);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        frame->resize(frame->size() - slot->size() + wanted);
    }
    QWidget* frame = slot->parentWidget() ? slot->parentWidget() : slot.data();
    frame->show();
    frame->raise();
    slot->show();
    slot->activateWindow();
    return slot;
}

// A window whose real content is not part of this build yet.
QWidget* ApplicationShell::placeholder(const QString& name, const QString& caption) {
    return showChild(name, [name, caption] {
        auto* w = new QWidget;
        w->setObjectName(name);
        w->setWindowTitle(caption);
        auto* layout = new QVBoxLayout(w);
        auto* label = new QLabel(caption + " is not available in this build yet.", w);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        w->resize(850, 510);
        return w;
    });
}

void ApplicationShell::showTreeview() { placeholder("frm_Treeview", "Schema Tree"); }
void ApplicationShell::showListview() { placeholder("frm_Listview", "Record List"); }
void ApplicationShell::showConvertSql() { placeholder("frmConvertSQL", "IDMS to SQL"); }
void ApplicationShell::showScheduler() { placeholder("frm_Scheduler", "Scheduler"); }

void ApplicationShell::processClassicExtractReport() {
    ui_.inform("Extraction is not available in this build yet.");
}

void ApplicationShell::DrawVisioDiagram() { ui_.inform("Drawing is not available in this build yet."); }

void ApplicationShell::showAbout() {
    showChild("frmAbout", [] { return new AboutWindow; });
}

// The settings window shows the two locations and opens the chooser.
QWidget* ApplicationShell::settingsWindow() {
    return showChild("frmColors", [this] {
        auto* w = new QWidget;
        w->setObjectName("frmColors");
        w->setWindowTitle("Color Settings");
        auto* grid = new QGridLayout(w);
        auto* report = new QLabel(QString::fromStdString(settings_->getreportlocation()), w);
        report->setObjectName("ReportLocation");
        auto* visio = new QLabel(QString::fromStdString(settings_->getvisiolocation()), w);
        visio->setObjectName("VisioLocation");
        auto* setReport = new QPushButton("SET", w);
        setReport->setObjectName("Changerpt");
        auto* setVisio = new QPushButton("SET", w);
        setVisio->setObjectName("ChangeVisio");
        grid->addWidget(new QLabel("Report File", w), 0, 0);
        grid->addWidget(report, 0, 1);
        grid->addWidget(setReport, 0, 2);
        grid->addWidget(new QLabel("Visio Folder", w), 1, 0);
        grid->addWidget(visio, 1, 1);
        grid->addWidget(setVisio, 1, 2);
        QObject::connect(setReport, &QPushButton::clicked, w, [this] { openChooser(true); });
        QObject::connect(setVisio, &QPushButton::clicked, w, [this] { openChooser(false); });
        w->resize(850, 510);
        return w;
    });
}

void ApplicationShell::showSettings() {
    QWidget* w = settingsWindow();
    if (w->parentWidget()) w->parentWidget()->showNormal();
}

void ApplicationShell::openChooser(bool reportFileMode) {
    auto* chooser = static_cast<DirectoryChooserWindow*>(showChild(
        "setDirectory", [this] { return new DirectoryChooserWindow(*chooserLogic_, state_.LocalIniPath); }));
    chooser->setReportFileMode(reportFileMode);
}

void ApplicationShell::changerptfile() {
    settingsWindow();
    openChooser(true);
}

void ApplicationShell::changevisiolocation() {
    settingsWindow();
    openChooser(false);
}

void ApplicationShell::setReportLocation(const std::string& text) {
    settingsWindow()->findChild<QLabel*>("ReportLocation")->setText(QString::fromStdString(text));
}

void ApplicationShell::setVisioLocation(const std::string& text) {
    settingsWindow()->findChild<QLabel*>("VisioLocation")->setText(QString::fromStdString(text));
}

void ApplicationShell::showReportViewer(const std::string& path) {
    auto* viewer = static_cast<ReportViewer*>(showChild("ViewIDMSReport", [] { return new ReportViewer; }));
    if (!viewer->loadFile(path)) ui_.inform("The report file could not be read: " + path);
}

void ApplicationShell::restoreAndRaiseMainWindow() {
    main_->showNormal();
    main_->raise();
    main_->activateWindow();
}

void ApplicationShell::printerSetup() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), main_.get());
    dialog.exec();
}

void ApplicationShell::openAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace qm
