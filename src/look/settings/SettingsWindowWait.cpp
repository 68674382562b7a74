#include "look/settings/SettingsWindowWait.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace qm::look {

void waitUntilSettingsClosed(const std::function<QWidget*()>& opened) {
    // The loop ends when the window goes; the re-skin poll that closed it
    // has opened it again by the time the loop looks once more.
    for (QPointer<QWidget> window = opened(); window; window = opened()) {
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The program is ending: no loop runs any more, and the window
        // closes with the others.
        if (loop.exec() < 0) return;
    }
}

}  // namespace qm::look
