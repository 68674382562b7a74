#include "browse/widgets/LatestPreview.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace qm::browse {

LatestPreview::LatestPreview(int intervalMs, QObject* parent) : QObject(parent), intervalMs_(intervalMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { showWaiting(); });
}

void LatestPreview::post(const std::string& path, std::function<void(const std::string&)> show) {
    path_ = path;
    show_ = std::move(show);
    if (timer_.isActive()) return;
    // The interval counts from the end of the last showing, so reading a
    // preview back takes at most its own share of the run.
    const qint64 left = sinceShown_.isValid() ? intervalMs_ - sinceShown_.elapsed() : 0;
    timer_.start(static_cast<int>(std::max<qint64>(0, left)));
}

void LatestPreview::cancel() {
    timer_.stop();
    path_.clear();
    show_ = {};
}

void LatestPreview::showWaiting() {
    const std::string path = std::exchange(path_, {});
    const auto show = std::exchange(show_, {});
    std::error_code ec;
    if (path.empty() || !show || !std::filesystem::is_regular_file(path, ec)) return;
    show(path);
    sinceShown_.start();
}

}  // namespace qm::browse
