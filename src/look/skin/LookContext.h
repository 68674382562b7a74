#pragma once
// What every skinned window is handed: the skin operations, the shared
// picture cache and the list of open windows. All three outlive the windows.

namespace qm::look {

class SkinsAndColors;
class PictureCache;
class WindowRegistry;

struct LookContext {
    SkinsAndColors& skins;
    PictureCache& pictures;
    WindowRegistry& windows;
};

}  // namespace qm::look
