#include "browse/widgets/LatestPreview.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace qm::browse {

namespace {

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

LatestPreview::LatestPreview(int intervalMs, QObject* parent) : QObject(parent), intervalMs_(intervalMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { readWaiting(); });
}

LatestPreview::~LatestPreview() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        job_ = {};
    }
    wake_.notify_one();
    // The answer of a read in progress, posted to this object, goes with it.
    if (reader_.joinable()) reader_.join();
}

void LatestPreview::readerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || job_; });
        if (ending_) return;
        const std::function<void()> job = std::exchange(job_, {});
        lock.unlock();
        job();
        lock.lock();
    }
}

void LatestPreview::post(const std::string& path, Show show) {
    path_ = path;
    show_ = std::move(show);
    // While one is read, the next turn is taken when that one is shown.
    if (!reading_) startTimer();
}

void LatestPreview::cancel() {
    timer_.stop();
    path_.clear();
    show_ = {};
    ++ticket_;
}

void LatestPreview::startTimer() {
    if (timer_.isActive() || path_.empty()) return;
    // The interval counts from the last showing, so reading previews back
    // takes at most its own share of the run.
    const qint64 left = sinceShown_.isValid() ? intervalMs_ - sinceShown_.elapsed() : 0;
    timer_.start(static_cast<int>(std::max<qint64>(0, left)));
}

void LatestPreview::readWaiting() {
    std::string path = std::exchange(path_, {});
    Show show = std::exchange(show_, {});
    if (path.empty() || !show || !fileExists(path)) return;
    reading_ = true;
    auto job = [this, ticket = ticket_, path, show = std::move(show)] {
        // Nothing may leave the thread: a file that cannot be read shows empty.
        draw::LaidOutDrawing drawing;
        try {
            drawing = draw::readLaidOutDrawing(path);
        } catch (...) {
            drawing = {};
        }
        QMetaObject::invokeMethod(
            this, [this, ticket, path, drawing = std::move(drawing), show] { read(ticket, path, drawing, show); },
            Qt::QueuedConnection);
    };
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
    }
    wake_.notify_one();
    if (!reader_.joinable()) reader_ = std::thread([this] { readerLoop(); });
}

void LatestPreview::read(std::uint64_t ticket, const std::string& path, draw::LaidOutDrawing drawing,
                         const Show& show) {
    reading_ = false;
    if (ticket == ticket_ && fileExists(path)) {
        show(path, std::move(drawing));
        sinceShown_.start();
    }
    startTimer();
}

}  // namespace qm::browse
