#pragma once
// The signals that ask the program to end, SIGTERM, SIGINT and SIGHUP (kill,
// Ctrl+C, the end of the session), brought into the event loop: the handler
// only writes the signal's number into a socket pair, and a notifier on the
// other end hands it on from the event loop, where the program can close as
// it does on Exit.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace qm {

class EndingSignals : public QObject {
public:
    // received: called from the event loop, once for each signal that came.
    explicit EndingSignals(std::function<void(int signal)> received);
    // The signals' default handling comes back.
    ~EndingSignals() override;
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // The first signal that came; 0 when none did.
    int first() const { return first_; }

private:
    void readSignals();

    std::function<void(int)> received_;
    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int first_ = 0;
};

// Ends the process by the signal after the program has closed, so that
// whoever started it sees how it ended (a shell stops its script on Ctrl+C).
[[noreturn]] void endBySignal(int signal);

}  // namespace qm
