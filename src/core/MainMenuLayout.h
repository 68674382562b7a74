#pragma once
// The main window's menu bar: captions, control names and shortcuts.

#include <string>
#include <vector>

namespace qm {

struct MenuItem {
    std::string caption;   // "" for a separator line
    std::string name;      // the control's name; "" for a separator
    std::string shortcut;  // as a key sequence text ("F1", "Ctrl+P"), or ""
    bool isSeparator() const { return caption.empty(); }
};

struct Menu {
    std::string caption;
    std::string name;
    std::vector<MenuItem> items;
    bool windowList = false;  // lists the open child windows
};

const std::vector<Menu>& mainMenuLayout();

// "Quillmap - Version 2.5.0"
std::string versionPanelText();
// "For Support send email to " and the support address.
std::string supportPanelText();

}  // namespace qm
