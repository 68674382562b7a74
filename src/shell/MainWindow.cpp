#include "shell/MainWindow.h"

#include "core/AppInfo.h"
#include "core/AppState.h"
#include "core/ClosingConsent.h"
#include "core/LogBook.h"
#include "core/MainMenuLayout.h"
#include "core/MainWindowCommands.h"
#include "core/ui/Hourglass.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <vector>

namespace qm {

namespace {
constexpr int kTwipsPerPixel = 15;

// The built-in background when no skin is in use: 800 x 600 of quiet blue.
QBrush builtInBackground() {
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, QColor(32, 56, 92));
    gradient.setColorAt(1, QColor(12, 24, 44));
    return QBrush(gradient);
}
}  // namespace

MainWindow::MainWindow(AppState& state, const LogBook& log, Hooks hooks, QWidget* parent)
    : QMainWindow(parent), state_(state), log_(log), hooks_(std::move(hooks)), mdi_(new QMdiArea(this)),
      timer1_(new QTimer(this)) {
    setObjectName("mdiMainMenu");
    setWindowTitle("Quillmap");
    mdi_->setObjectName("picControls");
    mdi_->setBackground(builtInBackground());
    setCentralWidget(mdi_);
    resize(1024, 768);
    buildMenus();
    buildStatusBar();

    timer1_->setObjectName("Timer1");
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, [this] {
        showDateAndTime();
        if (hooks_.reskinTick) hooks_.reskinTick();
    });
    showDateAndTime();
    timer1_->start();
}

void MainWindow::trace(const std::string& message) const {
    log_.WriteProcessLog("mdiMainmenu", "Load main Form", message);
}

void MainWindow::buildMenus() {
    for (const Menu& m : mainMenuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(m.caption));
        menu->setObjectName(QString::fromStdString(m.name));
        if (m.windowList) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowMenu(menu); });
            continue;
        }
        for (const MenuItem& item : m.items) {
            if (item.isSeparator()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromStdString(item.caption));
            action->setObjectName(QString::fromStdString(item.name));
            action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            // Shortcuts work from every child window.
            action->setShortcutContext(Qt::ApplicationShortcut);
            const std::string name = item.name;
            // The program can be left while a command keeps it busy.
            if (name == "mnuExit") action->setProperty(kAnswersWhileBusy, true);
            connect(action, &QAction::triggered, this, [this, name] {
                if (!commands_) return;
                if (name == "mnuExit") {
                    if (!commands_->mnuExit()) return;
                    exitAgreed_ = true;
                    close();
                    exitAgreed_ = false;
                    return;
                }
                commands_->run(name);
            });
        }
    }
}

void MainWindow::fillWindowMenu(QMenu* menu) {
    menu->clear();
    // Only windows the user can see, by their caption: the progress window
    // and the hover pop-ups have none.
    for (QMdiSubWindow* child : mdi_->subWindowList()) {
        if (!child->isVisible() || child->windowTitle().isEmpty()) continue;
        QAction* a = menu->addAction(child->windowTitle());
        a->setCheckable(true);
        a->setChecked(child == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, child, [this, child] { mdi_->setActiveSubWindow(child); });
    }
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    auto* support = new QLabel(QString::fromStdString(supportPanelText()), bar);
    support->setToolTip(support->text());
    datePanel_ = new QLabel(bar);
    timePanel_ = new QLabel(bar);
    auto* version = new QLabel(bar);
    version->setObjectName("versionPanel");
    bar->addWidget(support, 1);
    bar->addPermanentWidget(datePanel_);
    bar->addPermanentWidget(timePanel_);
    bar->addPermanentWidget(version);
}

void MainWindow::showDateAndTime() {
    const QDateTime now = QDateTime::currentDateTime();
    datePanel_->setText(now.date().toString("yyyy-MM-dd"));
    timePanel_->setText(now.time().toString("HH:mm:ss"));
}

void MainWindow::load() {
    trace("Entering main form.....");
    findChild<QLabel*>("versionPanel")->setText(QString::fromStdString(versionPanelText()));
    trace("loading Skins.....");
    if (hooks_.LoadSkins) hooks_.LoadSkins(this, true);
    if (hooks_.SetColors) hooks_.SetColors(this);
    show();
    QApplication::processEvents();
    if (hooks_.showProgressWindow) hooks_.showProgressWindow();
    if (commands_) commands_->openStartupWindow();
}

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

WindowPlacement MainWindow::placement() const {
    WindowPlacement p;
    p.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QRect g = geometry();
    p.left = static_cast<long>(g.x()) * kTwipsPerPixel;
    p.top = static_cast<long>(g.y()) * kTwipsPerPixel;
    p.height = static_cast<long>(g.height()) * kTwipsPerPixel;
    p.width = static_cast<long>(g.width()) * kTwipsPerPixel;
    return p;
}

bool MainWindow::closeChildren() {
    // Guarded: closing one window may take others with it (a tree window
    // ends its hover pop-ups).
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : mdi_->subWindowList()) children.append(child);
    // Every window that may refuse is asked before any window closes.
    std::vector<ClosingConsent*> agreed;
    for (const QPointer<QMdiSubWindow>& child : children) {
        auto* consent = child ? dynamic_cast<ClosingConsent*>(child->widget()) : nullptr;
        if (!consent) continue;
        if (!consent->agreeToClose()) {
            for (ClosingConsent* window : agreed) window->stayOpen();
            return false;
        }
        agreed.push_back(consent);
    }
    for (const QPointer<QMdiSubWindow>& child : children)
        if (child && !child->close()) return false;
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (hooks_.runGoing && hooks_.runGoing()) {
        // The run's windows cannot close under it: it is asked to stop
        // (after the Exit question, when the close box asked for the close)
        // and the window closes once it has ended.
        event->ignore();
        if (exitAgreed_ || (commands_ && commands_->mnuExit())) {
            if (hooks_.stopRunAndClose) hooks_.stopRunAndClose();
        }
        return;
    }
    // Nothing new starts while the windows are asked (a scheduled run would
    // otherwise start under the "Exit Anyway?" question).
    if (hooks_.leaving) hooks_.leaving(true);
    if (!closeChildren()) {
        if (hooks_.leaving) hooks_.leaving(false);
        event->ignore();
        return;
    }
    try {
        SaveINISettings(state_.LocalIniPath, placement());
        if (hooks_.closeSchemaConnection) hooks_.closeSchemaConnection();
    } catch (...) {
        // Leaving the program never fails.
    }
    timer1_->stop();
    event->accept();
}

}  // namespace qm
