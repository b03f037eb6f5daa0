#include "timesync/SntpClientU.h"

#include "base/ClockU.h"
#include "timesync/SntpPacketU.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

constexpr int MaxHostLength = 253;

// The context of this file's messages.
struct TSntpClientTexts {
    Q_DECLARE_TR_FUNCTIONS(TSntpClient)
};

class TSocket {
public:
    explicit TSocket(int fd)
        : m_fd(fd)
    {}
    ~TSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

struct TAddrInfoDeleter {
    void operator()(addrinfo *info) const { freeaddrinfo(info); }
};

bool SameAddress(const sockaddr_storage &a, const sockaddr *b)
{
    if (a.ss_family != b->sa_family)
        return false;
    if (a.ss_family == AF_INET) {
        const auto *x = reinterpret_cast<const sockaddr_in *>(&a);
        const auto *y = reinterpret_cast<const sockaddr_in *>(b);
        return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        const auto *x = reinterpret_cast<const sockaddr_in6 *>(&a);
        const auto *y = reinterpret_cast<const sockaddr_in6 *>(b);
        return x->sin6_port == y->sin6_port &&
               std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr) == 0;
    }
    return false;
}

// The computer's clock in microseconds, read to the millisecond: the middle of
// that millisecond halves the reading's worst error.
std::int64_t ClockUs()
{
    return Clock().UtcMSecs() * 1000 + 500;
}

std::int64_t SteadyUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString ReplyError(TSntpReplyCheck check)
{
    switch (check) {
    case TSntpReplyCheck::Short:
        return TSntpClientTexts::tr("The time server's reply is too short.");
    case TSntpReplyCheck::Unsynchronised:
        return TSntpClientTexts::tr("The time server is not synchronized.");
    case TSntpReplyCheck::BadStratum:
        return TSntpClientTexts::tr(
            "The time server refused the request or gave an invalid stratum.");
    case TSntpReplyCheck::ZeroTimestamp:
        return TSntpClientTexts::tr("The time server's reply carries no time.");
    case TSntpReplyCheck::Valid:
    case TSntpReplyCheck::NotOurs:
        break;
    }
    return TSntpClientTexts::tr("The time server's reply is invalid.");
}

QString NoNetworkText()
{
    return TSntpClientTexts::tr("This computer has no network connection.");
}

struct TResolved {
    sockaddr_storage Address{};
    socklen_t Length = 0;
};

// Appends every address of `host`, in the resolver's order of preference;
// false when the lookup failed for lack of a network.
bool Resolve(const QString &host, std::uint16_t port, std::vector<TResolved> &out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const QByteArray name = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    const int status = getaddrinfo(name.constData(), service.constData(), &hints, &found);
    if (status != 0 || !found)
        return status == 0 || !MeansNoNetwork(status, errno);
    const std::unique_ptr<addrinfo, TAddrInfoDeleter> addresses(found);
    for (const addrinfo *a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        TResolved r;
        std::memcpy(&r.Address, a->ai_addr, a->ai_addrlen);
        r.Length = static_cast<socklen_t>(a->ai_addrlen);
        out.push_back(r);
    }
    return true;
}

// One address's outcome: a measurement, or why this address gave none (the
// next one is then tried). A server that answered wrongly raises at once.
struct TExchange {
    bool Answered = false;
    bool NoNetwork = false;
    TSntpMeasurement Measurement;
    QString Error;
};

TExchange Unanswered(const QString &error, bool noNetwork = false)
{
    TExchange e;
    e.Error = error;
    e.NoNetwork = noNetwork;
    return e;
}

TExchange Exchange(const TResolved &target, int timeoutMs, int cancelFd)
{
    const auto *address = reinterpret_cast<const sockaddr *>(&target.Address);
    TSocket sock(::socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (sock.Fd() < 0)
        return Unanswered(TSntpClientTexts::tr("The network could not be used."));
    // Connected, so an unreachable port or route is reported at once instead
    // of after the whole wait.
    if (::connect(sock.Fd(), address, target.Length) != 0)
        return Unanswered(TSntpClientTexts::tr("The time server could not be reached."),
                          MeansNoNetwork(0, errno));

    // Random bits below the clock's resolution make the originate timestamp
    // that a reply must echo hard to guess for anyone off the path. The
    // server only echoes it, so they do not enter the measurement.
    const std::uint64_t nonce = QRandomGenerator::global()->generate() & 0x3FFFFFu;
    // T1 is read last before sending: anything between would count as network delay.
    const std::int64_t t1 = ClockUs();
    const std::int64_t sentAt = SteadyUs();
    const std::uint64_t transmit = UnixMicrosToNtp(t1) + nonce;
    const QByteArray request = BuildSntpRequest(transmit);
    if (::send(sock.Fd(), request.constData(), static_cast<size_t>(request.size()), 0) !=
        request.size())
        return Unanswered(TSntpClientTexts::tr("The request could not be sent to the time server."),
                          MeansNoNetwork(0, errno));

    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray datagram(512, '\0');
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                .count();
        if (left <= 0)
            return Unanswered(TSntpClientTexts::tr("The time server did not answer."));
        pollfd fds[2] = {{sock.Fd(), POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw EBriskenError(TSntpClientTexts::tr("The network could not be used."));
        }
        if (cancelFd >= 0 && (fds[1].revents & POLLIN))
            throw EBriskenError(TSntpClientTexts::tr("The request was cancelled."));
        if (!(fds[0].revents & (POLLIN | POLLERR)))
            continue;

        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        const ssize_t got =
            ::recvfrom(sock.Fd(), datagram.data(), static_cast<size_t>(datagram.size()), 0,
                       reinterpret_cast<sockaddr *>(&from), &fromLen);
        // The round trip on the steady clock: exact, and immune to the wall
        // clock being set meanwhile.
        const std::int64_t t4 = t1 + (SteadyUs() - sentAt);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return Unanswered(TSntpClientTexts::tr("The time server could not be reached."));
        }
        // Only the server we asked may answer; anything else is noise or forgery.
        if (!SameAddress(from, address))
            continue;

        TSntpReply reply;
        const TSntpReplyCheck check =
            ParseSntpReply(datagram.left(static_cast<qsizetype>(got)), transmit, reply);
        if (check == TSntpReplyCheck::NotOurs)
            continue;
        if (check != TSntpReplyCheck::Valid)
            throw EBriskenError(ReplyError(check));
        TExchange done;
        done.Answered = true;
        done.Measurement = MeasureReply(t1, t4, reply);
        return done;
    }
}

} // namespace

bool MeansNoNetwork(int lookupStatus, int error)
{
    // EAI_AGAIN: no name server answered; glibc gives it when none can be reached.
    if (lookupStatus == EAI_AGAIN)
        return true;
    if (lookupStatus != 0 && lookupStatus != EAI_SYSTEM)
        return false;
    // EADDRNOTAVAIL: no address of the server's family to send from.
    return error == ENETUNREACH || error == ENETDOWN || error == EADDRNOTAVAIL;
}

TSntpServer ParseSntpServer(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString host = trimmed;
    QString port;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0)
            throw EBriskenError(TSntpClientTexts::tr("The time server address is malformed."));
        host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                throw EBriskenError(TSntpClientTexts::tr("The time server address is malformed."));
            port = rest.mid(1);
        }
    } else if (trimmed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        host = trimmed.left(colon);
        port = trimmed.mid(colon + 1);
    }
    // More than one colon without brackets: a bare IPv6 address on the default port.
    if (host.isEmpty())
        throw EBriskenError(TSntpClientTexts::tr("No time server is set."));
    if (host.size() > MaxHostLength)
        throw EBriskenError(TSntpClientTexts::tr("The time server's name is too long."));
    for (const QChar c : host) {
        if (c.isSpace() || c.unicode() < 0x20)
            throw EBriskenError(TSntpClientTexts::tr("The time server address is malformed."));
    }
    TSntpServer server;
    server.Host = host;
    if (!port.isNull()) {
        bool ok = false;
        const uint value = port.toUInt(&ok);
        if (!ok || value < 1 || value > 65535)
            throw EBriskenError(TSntpClientTexts::tr("The time server's port is not valid."));
        server.Port = static_cast<std::uint16_t>(value);
    }
    return server;
}

TSntpMeasurement MeasureReply(std::int64_t t1Us, std::int64_t t4Us, const TSntpReply &reply)
{
    const std::int64_t t1 = t1Us;
    const std::int64_t t2 = NtpToUnixMicros(reply.Receive, t1Us);
    const std::int64_t t3 = NtpToUnixMicros(reply.Transmit, t1Us);
    TSntpMeasurement result;
    result.OffsetUs = ((t2 - t1) + (t3 - t4Us)) / 2;
    result.DelayUs = std::max<std::int64_t>(0, (t4Us - t1) - (t3 - t2));
    result.Stratum = reply.Stratum;
    return result;
}

TSntpMeasurement TSntpClient::Query(const TSntpServer &server, int timeoutMs, int cancelFd) const
{
    return QueryHosts({server.Host}, server.Port, timeoutMs, cancelFd);
}

TSntpMeasurement TSntpClient::QueryHosts(const QStringList &hosts, std::uint16_t port,
                                         int timeoutMs, int cancelFd) const
{
    std::vector<TResolved> addresses;
    bool lookupOffline = false;
    for (const QString &host : hosts)
        lookupOffline = !Resolve(host, port, addresses) || lookupOffline;
    if (addresses.empty() && lookupOffline)
        throw ESntpNoNetwork(NoNetworkText());
    if (addresses.empty())
        throw EBriskenError(TSntpClientTexts::tr("The time server's name could not be resolved."));

    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    QString lastError;
    bool allOffline = true;
    for (size_t i = 0; i < addresses.size(); ++i) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                .count();
        if (left <= 0)
            break;
        // An address that swallows the request (a broken IPv6 route) may take
        // only its share of the time, so the others are still tried.
        const auto share = left / static_cast<qint64>(addresses.size() - i);
        const TExchange result = Exchange(addresses[i], static_cast<int>(share), cancelFd);
        if (result.Answered)
            return result.Measurement;
        lastError = result.Error;
        allOffline = allOffline && result.NoNetwork;
    }
    if (allOffline && !lastError.isEmpty())
        throw ESntpNoNetwork(NoNetworkText());
    throw EBriskenError(
        lastError.isEmpty() ? TSntpClientTexts::tr("The time server did not answer.") : lastError);
}
