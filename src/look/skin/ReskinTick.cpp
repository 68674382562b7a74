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

// Runs the step on every window of the list that is still open when its turn comes.
template <typename Step>
void forEachOpenWindow(ReskinHost& host, Step step) {
    std::vector<SkinTarget*> windows;
    skipOnFailure([&] { windows = host.openWindows(); });
    for (SkinTarget* window : windows) {
        bool open = false;
        skipOnFailure([&] { open = host.isOpen(*window); });
        if (open) step(*window);
    }
}

class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

void ReskinTick::run(SkinsAndColors& skins, ReskinHost& host) {
    if (running_) return;
    const RunningFlag running(running_);

    SkinState& state = skins.state();
    if (state.ColorsChanged) {
        skipOnFailure([&] { skins.LoadColors(); });
        forEachOpenWindow(host, [&](SkinTarget& window) { skipOnFailure([&] { skins.SetColors(window); }); });
        state.ColorsChanged = false;
    }
    if (!state.SkinChanged) return;

    std::optional<SettingsChecks> checks;
    skipOnFailure([&] { checks = host.settingsChecks(); });

    // The main window comes first, so its new pictures are cached before the others take them.
    forEachOpenWindow(host, [&](SkinTarget& window) {
        skipOnFailure([&] { skins.LoadSkins(window, true); });
        skipOnFailure([&] { skins.SetColors(window); });
    });
    skipOnFailure([&] { host.redrawWindows(); });
    state.SkinChanged = false;

    skipOnFailure([&] { host.closeSettingsWindow(); });
    skipOnFailure([&] { host.processEvents(); });
    skipOnFailure([&] { host.openSettingsWindow(); });
    if (checks) skipOnFailure([&] { host.setSettingsChecks(*checks); });
}

}  // namespace qm::look
