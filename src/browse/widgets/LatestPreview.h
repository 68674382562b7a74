#pragma once
// Shows a drawing run's previews without letting them slow the run: only the
// newest preview waits to be shown, a newer one replaces it, and showing
// happens when the run lets the event loop turn, at most once per interval.
// A preview whose file is gone by then (the run's folder was deleted) is
// dropped.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace qm::browse {

class LatestPreview : public QObject {
public:
    explicit LatestPreview(int intervalMs = 500, QObject* parent = nullptr);

    // Makes `path` the preview waiting to be shown, shown by `show`.
    void post(const std::string& path, std::function<void(const std::string&)> show);
    // Drops the preview waiting (the saved drawing is shown instead).
    void cancel();
    bool waiting() const { return !path_.empty(); }

private:
    void showWaiting();

    int intervalMs_;
    QTimer timer_;
    QElapsedTimer sinceShown_;
    std::string path_;
    std::function<void(const std::string&)> show_;
};

}  // namespace qm::browse
