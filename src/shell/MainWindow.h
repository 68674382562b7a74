#pragma once
// mdiMainMenu: the program's one top-level window. Every other window opens
// inside its MDI area; its menu reaches every subsystem.

#include <QMainWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace qm {

class LogBook;
class MainWindowCommands;
struct AppState;
struct WindowPlacement;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window asks of the skin engine and of the rest of the program.
    struct Hooks {
        std::function<void(QWidget*, bool positionChrome)> LoadSkins;
        std::function<void(QWidget*)> SetColors;
        std::function<void()> reskinTick;           // Timer1's re-skin poll
        std::function<void()> showProgressWindow;   // frmbackground, shown by the load
        std::function<void()> closeSchemaConnection;
        // True while an extraction or drawing run is going on below the
        // window's events (inside its own yields).
        std::function<bool()> runGoing = {};
        // Stops that run and closes the window once it has ended.
        std::function<void()> stopRunAndClose = {};
        // The program is leaving (true), from the moment the close is agreed
        // while the closing questions are asked; or stays after all (false),
        // when one of them was answered No or Cancel.
        std::function<void(bool)> leaving = {};
    };

    MainWindow(AppState& state, const LogBook& log, Hooks hooks, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    // The commands are made once the schema database is open.
    void setCommands(MainWindowCommands* commands) { commands_ = commands; }

    // The window's load: skin, show, re-skin timer, progress window, then the
    // start-up window named by the settings.
    void load();

    // State and placement in twips, as written to Local.Ini.
    WindowPlacement placement() const;

    QAction* action(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void fillWindowMenu(QMenu* menu);
    // Asks every window that may refuse, then closes them all; false when
    // one refused (every window is then still open).
    bool closeChildren();
    void showDateAndTime();
    void trace(const std::string& message) const;

    AppState& state_;
    const LogBook& log_;
    Hooks hooks_;
    // The user said Yes to the Exit question of the close under way.
    bool exitAgreed_ = false;
    MainWindowCommands* commands_ = nullptr;
    QMdiArea* mdi_;
    QTimer* timer1_;
    QLabel* datePanel_ = nullptr;
    QLabel* timePanel_ = nullptr;
};

}  // namespace qm
