#include "EndingSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but what lives for the whole process:
// the socket it writes to and the process it belongs to.
volatile sig_atomic_t handlerSocket = -1;
volatile sig_atomic_t handlerProcess = 0;

void onSignal(int signal) {
    // A child made by fork (the placement of a drawing) keeps the handler
    // until it runs another program: it ends as it would have without it.
    if (::getpid() != handlerProcess) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full socket drops the byte; enough of them are waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(handlerSocket, &number, 1);
    errno = saved;
}

}  // namespace

EndingSignals::EndingSignals(std::function<void(int)> received) : received_(std::move(received)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) return;
    handlerSocket = sockets_[0];
    handlerProcess = ::getpid();
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndingSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

EndingSignals::~EndingSignals() {
    for (const int signal : kEndingSignals) std::signal(signal, SIG_DFL);
    handlerSocket = -1;
    delete notifier_;
    for (const int socket : sockets_)
        if (socket >= 0) ::close(socket);
}

void EndingSignals::readSignals() {
    unsigned char number = 0;
    while (::read(sockets_[1], &number, 1) == 1) {
        if (!first_) first_ = number;
        if (received_) received_(number);
    }
}

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // Not reached: the default handling of these signals ends the process.
    std::_Exit(128 + signal);
}

}  // namespace qm
