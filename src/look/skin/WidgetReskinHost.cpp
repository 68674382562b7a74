/*
 * Connects the re-skin poll to Qt: open windows and membership come from the registry, redraws go
 * to the main window's widget tree, and the settings window is reached only through the two
 * functions given at construction, with openedSettings_ used wherever the window must not be
 * opened.
 */
#include "look/skin/WidgetReskinHost.h"

#include "look/settings/ColorsWindow.h"
#include "look/skin/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace qm::look {

WidgetReskinHost::WidgetReskinHost(QWidget& mainWindow, WindowRegistry& windows,
                                   std::function<ColorsWindow*()> openSettings,
                                   std::function<ColorsWindow*()> openedSettings)
    : main_(mainWindow), windows_(windows), openSettings_(std::move(openSettings)),
      openedSettings_(std::move(openedSettings)) {}

std::vector<SkinTarget*> WidgetReskinHost::openWindows() { return windows_.windows(); }

bool WidgetReskinHost::isOpen(const SkinTarget& window) { return windows_.contains(window); }

void WidgetReskinHost::redrawWindows() {
    // Every window inside the main window is one of its children.
    main_.update();
    // update only schedules a repaint; nothing is drawn until events are processed.
    for (QWidget* child : main_.findChildren<QWidget*>()) child->update();
}

std::optional<SettingsChecks> WidgetReskinHost::settingsChecks() {
    // No open settings window means no checks at all, not default ones; setSettingsChecks likewise
    // does nothing then.
    if (ColorsWindow* window = openedSettings_()) return window->checks();
    return std::nullopt;
}

void WidgetReskinHost::closeSettingsWindow() {
    ColorsWindow* window = openedSettings_();
    // A closed window goes at once, so that opening it again loads it anew.
    if (window && window->unload()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WidgetReskinHost::processEvents() { QCoreApplication::processEvents(); }

void WidgetReskinHost::openSettingsWindow() { openSettings_(); }

void WidgetReskinHost::setSettingsChecks(const SettingsChecks& checks) {
    if (ColorsWindow* window = openedSettings_()) window->setChecks(checks);
}

}  // namespace qm::look
