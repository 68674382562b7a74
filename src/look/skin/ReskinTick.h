#pragma once
// The main window's re-skin poll: carries out the settings window's
// requests on every open window. A colour change colours them again; a
// skin change also skins them again, redraws them in place and reopens the
// settings window with its Auto Apply and solid-colour states.

#include <optional>
#include <vector>

namespace qm::look {

class SkinTarget;
class SkinsAndColors;

// The two check images of the settings window the reopening keeps.
struct SettingsChecks {
    bool autoApply = false;
    bool solidColours = false;
};

// What the tick needs of the windows.
class ReskinHost {
public:
    virtual ~ReskinHost() = default;
    // The open windows in the order they were loaded, the main window first.
    virtual std::vector<SkinTarget*> openWindows() = 0;
    // Whether a window of that list is still open. A walk can let events
    // run (a box shown by SetColors), and a window closed meanwhile is gone.
    virtual bool isOpen(const SkinTarget& window) = 0;
    // Draws the main window and its children again, where they are.
    virtual void redrawWindows() = 0;
    // The settings window's checks; nullopt while it is not open.
    virtual std::optional<SettingsChecks> settingsChecks() = 0;
    // Runs the window's own closing, which may refuse.
    virtual void closeSettingsWindow() = 0;
    virtual void processEvents() = 0;
    // Opens the settings window (loading it anew when it was closed) in front.
    virtual void openSettingsWindow() = 0;
    virtual void setSettingsChecks(const SettingsChecks& checks) = 0;
};

class ReskinTick {
public:
    // One tick. Every step that fails is skipped; nothing is reported here.
    // A tick that comes while one is running (its boxes and its reopening
    // let the timer fire) does nothing: the requests wait for the next.
    void run(SkinsAndColors& skins, ReskinHost& host);
    bool running() const { return running_; }

private:
    bool running_ = false;
};

}  // namespace qm::look
