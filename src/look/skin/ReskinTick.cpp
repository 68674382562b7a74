#include "look/skin/ReskinTick.h"

#include "look/skin/SkinTarget.h"
#include "look/skin/SkinsAndColors.h"

#include <exception>

namespace qm::look {

namespace {

template <typename Step>
void skipOnFailure(Step step) {
    try {
        step();
    } catch (const std::exception&) {
        // The tick goes on with its next step.
    }
}

}  // namespace

void reskinOpenWindows(SkinsAndColors& skins, ReskinHost& host) {
    SkinState& state = skins.state();
    if (state.ColorsChanged) {
        skipOnFailure([&] { skins.LoadColors(); });
        std::vector<SkinTarget*> windows;
        skipOnFailure([&] { windows = host.openWindows(); });
        for (SkinTarget* window : windows) skipOnFailure([&] { skins.SetColors(*window); });
        state.ColorsChanged = false;
    }
    if (!state.SkinChanged) return;

    std::optional<SettingsChecks> checks;
    skipOnFailure([&] { checks = host.settingsChecks(); });
    std::optional<MainWindowState> mainState;
    skipOnFailure([&] { mainState = host.mainWindowState(); });

    // The main window comes first, so its new pictures are cached before the others take them.
    std::vector<SkinTarget*> windows;
    skipOnFailure([&] { windows = host.openWindows(); });
    for (SkinTarget* window : windows) {
        skipOnFailure([&] { skins.LoadSkins(*window, true); });
        skipOnFailure([&] { skins.SetColors(*window); });
    }

    // Minimised and back draws the main window and its children again.
    skipOnFailure([&] { host.setMainWindowState(MainWindowState::Minimized); });
    if (mainState) skipOnFailure([&] { host.setMainWindowState(*mainState); });
    state.SkinChanged = false;

    skipOnFailure([&] { host.closeSettingsWindow(); });
    skipOnFailure([&] { host.processEvents(); });
    skipOnFailure([&] { host.openSettingsWindow(); });
    if (checks) skipOnFailure([&] { host.setSettingsChecks(*checks); });
}

}  // namespace qm::look
