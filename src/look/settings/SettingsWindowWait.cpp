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
        loop.exec();
    }
}

}  // namespace qm::look
