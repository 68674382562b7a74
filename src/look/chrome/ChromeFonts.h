#pragma once
// The fonts of the chrome. The design names a Verdana-like face and a
// classic sans serif; the program ships DejaVu Sans and Liberation Sans,
// which stand in for them.

#include <QFont>

namespace qm::look {

// The Verdana stand-in: button captions, window titles, progress text.
QFont verdanaFont(double pointSize, bool bold);
// The classic sans serif stand-in.
QFont sansSerifFont(double pointSize, bool bold);

// The caption font of most picture buttons: 6.75 pt bold.
inline QFont buttonCaptionFont() { return verdanaFont(6.75, true); }

}  // namespace qm::look
