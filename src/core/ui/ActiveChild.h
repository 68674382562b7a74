#pragma once
// Makes a child window of the main window's area the active one: the Window
// menu ticks it and it takes the keyboard. An area does not activate a child
// while its input is off (the busy indicator turns it off while a command
// runs), so the child asked for last is activated when input comes on again.

class QMdiSubWindow;

namespace qm {

void activateChild(QMdiSubWindow& frame);

}  // namespace qm
