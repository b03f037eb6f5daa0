// brisken-wake: holds one alarm timer (CLOCK_REALTIME_ALARM) for the program
// that started it, so that a suspended computer wakes for the next alarm.
// The package gives this file the one capability such a timer needs,
// CAP_WAKE_ALARM; the program itself has none.
//
// It reads "arm SECONDS" or "clear" lines from its parent on standard input
// and answers each on standard output ("armed SECONDS", "cleared", "refused").
// It starts with "ready", or "unavailable REASON" and exit status 3 when the
// timer cannot be made. When its parent goes (end of input), it ends, and the
// timer with it. It runs nothing else.

#include "alarms/WakeRequestU.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

void Say(const std::string &line)
{
    const std::string out = line + '\n';
    if (::write(STDOUT_FILENO, out.data(), out.size()) < 0)
        ::_exit(1);
}

// Setting the timer needs CAP_WAKE_ALARM as much as making it does: keep
// that one (started by root, give up all the others) and any way to gain more.
void KeepOnlyWakeAlarm()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    const unsigned bit = 1u << (CAP_WAKE_ALARM % 32);
    data[CAP_WAKE_ALARM / 32].permitted = bit;
    data[CAP_WAKE_ALARM / 32].effective = bit;
    ::syscall(SYS_capset, &header, data);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
}

std::int64_t NowUtcSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

} // namespace

int main()
{
    const int timer = ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer < 0) {
        Say(std::string("unavailable ") +
            (errno == EPERM ? "no-capability" : std::strerror(errno)));
        return 3;
    }
    KeepOnlyWakeAlarm();
    Say("ready");

    std::string pending;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {timer, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t expirations = 0;
            if (::read(timer, &expirations, sizeof expirations) > 0)
                Say("woke");
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0; // the parent is gone
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const TWakeRequest request = ParseWakeRequest(line, NowUtcSeconds());
            itimerspec when{};
            if (request.Kind == TWakeRequestKind::Arm)
                when.it_value.tv_sec = static_cast<time_t>(request.UtcSeconds);
            if (request.Kind == TWakeRequestKind::Invalid ||
                ::timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) != 0)
                Say("refused");
            else if (request.Kind == TWakeRequestKind::Arm)
                Say("armed " + std::to_string(request.UtcSeconds));
            else
                Say("cleared");
        }
        // A line longer than any request is noise: dropped whole.
        if (pending.size() > 64) {
            pending.clear();
            Say("refused");
        }
    }
}
