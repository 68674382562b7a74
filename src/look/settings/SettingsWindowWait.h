#pragma once
// Waiting for the settings window as a modal window: events run until the
// user has closed it. A skin change closes the window and opens it again
// (the re-skin poll); the wait goes on with the window opened anew.

#include <functional>

class QWidget;

namespace qm::look {

// opened gives the settings window while it is open, null otherwise.
void waitUntilSettingsClosed(const std::function<QWidget*()>& opened);

}  // namespace qm::look
