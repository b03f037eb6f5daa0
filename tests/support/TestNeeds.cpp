/*
 * Probes the surroundings a test depends on and turns what is missing into a readable reason, an
 * empty string meaning that nothing is. Each need has its own probe; the first reason found then
 * decides whether the test runs, is skipped or ends the program with a failure.
 */
#include "tests/support/TestNeeds.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// True when a stream socket at `path` accepts a connection; `abstract` names
/// a socket in the abstract namespace.
bool SocketAnswers(const QByteArray &path, bool abstract)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte, which the cleared address already holds, so the
    // name is copied in one byte later.
    const size_t offset = abstract ? 1 : 0;
    // Using >= leaves at least one zero byte after the name, so a path in the file system stays
    // terminated.
    if (path.isEmpty() || static_cast<size_t>(path.size()) + offset >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path + offset, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length covers just the bytes in use. In an abstract name every counted byte matters, so
    // passing the size of the whole structure would look for a different name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               static_cast<size_t>(path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), length) == 0;
    ::close(fd);
    return ok;
}

QString MissingDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("needs an X display (DISPLAY is not set)");
    // A null name makes Xlib use DISPLAY, checked above.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QStringLiteral("needs an X display (cannot connect to %1)")
            .arg(qEnvironmentVariable("DISPLAY"));
    XCloseDisplay(display);
    return {};
}

QString MissingSoundServer()
{
    QString server = qEnvironmentVariable("PULSE_SERVER");
    if (server.startsWith(QLatin1String("unix:")))
        server = server.mid(5);
    // With no server named, the socket under the runtime directory is tried: /run/user/1000 gives
    // /run/user/1000/pulse/native.
    if (server.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("needs a sound server (XDG_RUNTIME_DIR is not set)");
        server = runtime + QStringLiteral("/pulse/native");
    }
    if (!SocketAnswers(QFile::encodeName(server), false))
        return QStringLiteral("needs a sound server (nothing answers at %1)").arg(server);
    return {};
}

QString MissingSessionBus()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return QStringLiteral("needs a session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
    // Only the local transports can be probed cheaply; trust any other.
    for (const QString &part : address.split(QLatin1Char(','))) {
        // Splitting at commas cuts off further keys such as a guid, so what follows the
        // 10-character prefix is the bare socket path.
        if (part.startsWith(QLatin1String("unix:path=")) &&
            !SocketAnswers(QFile::encodeName(part.mid(10)), false))
            return QStringLiteral("needs a session bus (nothing answers at %1)").arg(address);
        if (part.startsWith(QLatin1String("unix:abstract=")) &&
            !SocketAnswers(QFile::encodeName(part.mid(14)), true))
            return QStringLiteral("needs a session bus (nothing answers at %1)").arg(address);
    }
    return {};
}

} // namespace

QString MissingTestNeed(std::initializer_list<TTestNeed> needs)
{
    // Needs are probed in the order given and the first missing one is reported; those after it
    // are not tried.
    for (const TTestNeed need : needs) {
        QString why;
        switch (need) {
        case TTestNeed::Display:
            why = MissingDisplay();
            break;
        case TTestNeed::SoundServer:
            why = MissingSoundServer();
            break;
        case TTestNeed::SessionBus:
            why = MissingSessionBus();
            break;
        }
        if (!why.isEmpty())
            return why;
    }
    return {};
}

bool TestNeedsRequired()
{
    return qEnvironmentVariable("BRISKEN_TEST_NEEDS") == QLatin1String("required");
}

// Returns true when the caller should skip the test and false when it can run. If the needs are
// declared as required, a missing one ends the whole program with status 1 instead, so a skip
// can't pass unnoticed there.
bool SkipForMissingNeeds(std::initializer_list<TTestNeed> needs)
{
    const QString why = MissingTestNeed(needs);
    if (why.isEmpty())
        return false;
    if (TestNeedsRequired()) {
        std::fprintf(stderr, "FAIL: %s, which the test command provides\n", qPrintable(why));
        std::exit(1);
    }
    std::fprintf(stderr, "SKIP: %s\n", qPrintable(why));
    return true;
}
