#pragma once
// Shows a drawing run's previews without letting them slow the run: only the
// newest preview waits to be shown, a newer one replaces it, and its turn
// comes when the run lets the event loop turn, at most once per interval.
// Its file is then read and its text laid out on the reader's own thread, so
// the run goes on meanwhile, and shown when ready. A preview whose file is gone by its turn or
// by the end of the read (the run's folder was deleted) is dropped.

#include "draw/render/LaidOutDrawing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qm::browse {

class LatestPreview : public QObject {
public:
    // Shows the preview at path, read into drawing (null when it could not be read).
    using Show = std::function<void(const std::string& path, draw::LaidOutDrawing drawing)>;

    explicit LatestPreview(int intervalMs = 500, QObject* parent = nullptr);
    // Waits for a read in progress.
    ~LatestPreview() override;
    LatestPreview(const LatestPreview&) = delete;
    LatestPreview& operator=(const LatestPreview&) = delete;

    // Makes `path` the preview waiting to be shown, shown by `show`.
    void post(const std::string& path, Show show);
    // Drops the preview waiting and the one being read (the saved drawing is shown instead).
    void cancel();
    bool waiting() const { return !path_.empty(); }
    // A preview posted has not yet been read and shown (or dropped).
    bool unread() const { return waiting() || reading_; }

private:
    void readWaiting();
    void read(std::uint64_t ticket, const std::string& path, draw::LaidOutDrawing drawing, const Show& show);
    void startTimer();
    void readerLoop();

    int intervalMs_;
    QTimer timer_;
    QElapsedTimer sinceShown_;
    std::string path_;
    Show show_;
    bool reading_ = false;
    // Counts cancels: a read begun before the last one is not shown.
    std::uint64_t ticket_ = 0;

    // Every preview is read on one thread, kept while this object lives: a
    // new thread would take the memory pool that the last drawing's layout
    // left warm, and leave the next layout a cold one to fault in page by page.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;  // the read handed over, not yet begun
    bool ending_ = false;
    std::thread reader_;  // started at the first read
};

}  // namespace qm::browse
