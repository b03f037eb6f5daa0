/*
 * Turns a Linux timerfd into Qt signals. A socket notifier watches the descriptor, and each
 * activation reads the timer and emits either Due or ClockSet. The far-off moment is armed again
 * before the signal goes out, so a slot may call ArmAt and its moment stands.
 */
#include "base/WallClockWatchU.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

itimerspec AbsoluteAt(qint64 utcMs)
{
    // The interval stays zero, so the timer fires once. For 1500 ms the result is 1 s and
    // 500'000'000 ns.
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(utcMs / 1000);
    spec.it_value.tv_nsec = static_cast<long>(utcMs % 1000) * 1'000'000;
    return spec;
}

} // namespace

TWallClockWatch::TWallClockWatch(QObject *parent)
    : QObject(parent)
    , m_fd(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TWallClockWatch::OnReadable);
    Disarm();
}

TWallClockWatch::~TWallClockWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TWallClockWatch::ArmAt(qint64 utcMs)
{
    if (m_fd < 0 || utcMs <= 0)
        return false;
    if (utcMs == m_armedAt)
        return true;
    const itimerspec spec = AbsoluteAt(utcMs);
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0)
        return false;
    m_armedAt = utcMs;
    return true;
}

void TWallClockWatch::Disarm()
{
    // Kept armed far ahead rather than stopped: a disarmed timer would not
    // tell when the clock is set.
    ArmAt(std::int64_t{253'402'300'799'000}); // 9999-12-31 23:59:59
}

void TWallClockWatch::OnReadable()
{
    std::uint64_t expirations = 0;
    // The read also clears the descriptor's readiness; without it the notifier would activate
    // again and again.
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        // The clock was set: the armed moment no longer means what it meant.
        m_armedAt = -1;
        Disarm();
        Q_EMIT ClockSet();
        return;
    }
    if (n == static_cast<ssize_t>(sizeof expirations)) {
        // Forgotten first, so that the same moment can be armed again.
        m_armedAt = -1;
        Disarm();
        Q_EMIT Due();
    }
}
