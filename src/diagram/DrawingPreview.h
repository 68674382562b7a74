#pragma once
// ShowDrawingPreview: while a drawing is made, a copy of it in its current
// state is saved into the run's own temporary folder and shown in the
// window that started the run. A copy that cannot be saved is not shown, so
// the window keeps the previous preview. A preview costs what it is worth:
// none is made while the window has not yet read the last one, and the last
// one's file is deleted once a newer one replaces it, so at most two files
// exist (the one shown and the one being written).

#include <filesystem>
#include <functional>
#include <string>

namespace qm::draw {

class Page;
class RandomSource;

// The file name of a preview: a random number from 0 to 10 written with
// seven significant digits, and the drawing extension ("7.055475.vsdx").
std::string previewFileName(double randomFraction);

class DrawingPreview {
public:
    // folder: the run's own temporary folder, holding nothing but previews,
    // which a newer one replaces; show: the window's view (none
    // makes no previews); unread: true while the window has not yet read the
    // last preview shown to it; waiting: the run's yield, called while a copy
    // is written aside.
    DrawingPreview(std::filesystem::path folder, RandomSource& random, std::function<void(const std::string&)> show,
                   std::function<bool()> unread = {}, std::function<void()> waiting = {})
        : folder_(std::move(folder)), random_(random), show_(std::move(show)), unread_(std::move(unread)),
          waiting_(std::move(waiting)) {}

    // The path shown, or empty when no copy was made (the last one is still
    // unread) or it could not be saved. The finished page has none: the
    // window shows the saved drawing itself.
    std::filesystem::path ShowDrawingPreview(Page& page);

private:
    bool wanted() const { return show_ && !(unread_ && unread_()); }

    std::filesystem::path folder_;
    RandomSource& random_;
    std::function<void(const std::string&)> show_;
    std::function<bool()> unread_;
    std::function<void()> waiting_;
};

}  // namespace qm::draw
