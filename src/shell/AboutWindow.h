#pragma once
// frmAbout: what the program is for and what it needs.

#include "look/chrome/SkinnedWindow.h"

namespace qm {

class AboutWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    explicit AboutWindow(look::LookContext& look);
};

}  // namespace qm
