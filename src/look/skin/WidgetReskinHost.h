#pragma once
// The re-skin poll's view of the real windows: the list of open windows,
// the main window and the settings window, which the application opens and
// finds through the two functions it hands over.

#include "look/skin/ReskinTick.h"

#include <functional>

class QWidget;

namespace qm::look {

class ColorsWindow;
class WindowRegistry;

class WidgetReskinHost : public ReskinHost {
public:
    // openSettings shows the settings window (loading it when it is not
    // open) and brings it to the front; openedSettings gives it only while
    // it is open.
    WidgetReskinHost(QWidget& mainWindow, WindowRegistry& windows, std::function<ColorsWindow*()> openSettings,
                     std::function<ColorsWindow*()> openedSettings);

    std::vector<SkinTarget*> openWindows() override;
    bool isOpen(const SkinTarget& window) override;
    void redrawWindows() override;
    std::optional<SettingsChecks> settingsChecks() override;
    void closeSettingsWindow() override;
    void processEvents() override;
    void openSettingsWindow() override;
    void setSettingsChecks(const SettingsChecks& checks) override;

private:
    QWidget& main_;
    WindowRegistry& windows_;
    std::function<ColorsWindow*()> openSettings_;
    std::function<ColorsWindow*()> openedSettings_;
};

}  // namespace qm::look
