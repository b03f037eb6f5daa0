/*
 * Carries a signal number from the handler to the event loop over a non-blocking socket pair. The
 * handler writes one byte to the first end, the notifier watches the second, and OnReadable emits
 * ExitRequested for each byte. The pair is global because a handler is given no object.
 */
#include "app/ExitSignalsU.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};

extern "C" void OnExitSignal(int number)
{
    // Only async-signal-safe work here: hand the number to the event loop.
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

} // namespace

TExitSignals::TExitSignals(QObject *parent)
    : QObject(parent)
{
    // If this fails, no handler is installed and the signals keep their earlier action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TExitSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

TExitSignals::~TExitSignals()
{
    // The handlers go first, so that none writes to a descriptor closed below.
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::signal(s, SIG_DFL);
    for (int &fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TExitSignals::OnReadable()
{
    char byte = 0;
    // Empties the socket: with no data left the read returns -1 and ends the loop.
    while (::read(g_fds[1], &byte, 1) == 1)
        Q_EMIT ExitRequested(byte);
}
