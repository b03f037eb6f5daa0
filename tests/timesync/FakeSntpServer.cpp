#include "tests/timesync/FakeSntpServer.h"

#include "timesync/SntpPacketU.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::int64_t RealUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int BoundLoopbackSocket(std::uint16_t &port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero here, so the kernel picks a free one; getsockname then reads
    // back which it was.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot bind a loopback UDP socket");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

void PutU64(QByteArray &bytes, int at, std::uint64_t v)
{
    // Writes the lowest byte at the highest offset, which gives network byte order whatever the
    // host's own order is.
    for (int i = 7; i >= 0; --i) {
        bytes[at + i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

std::uint64_t GetU64(const QByteArray &bytes, int at)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

} // namespace

TFakeSntpServer::TFakeSntpServer(TBehaviour behaviour, std::int64_t offsetUs)
    : m_behaviour(behaviour)
    , m_offsetUs(offsetUs)
{
    m_fd = BoundLoopbackSocket(m_port);
    std::uint16_t otherPort = 0;
    m_otherFd = BoundLoopbackSocket(otherPort);
    m_thread = std::thread([this] { Serve(); });
}

TFakeSntpServer::~TFakeSntpServer()
{
    // The loop sees the flag after its current poll of at most 20 ms, or after the two sleeps of a
    // delayed reply.
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
    ::close(m_otherFd);
}

void TFakeSntpServer::Serve()
{
    QByteArray request(512, '\0');
    while (!m_stop) {
        pollfd pfd{m_fd, POLLIN, 0};
        // The timeout bounds how long a stop request can go unseen; a timeout (0) and an error
        // (-1) both go back to the check of m_stop.
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t got = ::recvfrom(m_fd, request.data(), static_cast<size_t>(request.size()), 0,
                                       reinterpret_cast<sockaddr *>(&from), &fromLen);
        // A failed receive gives -1 and is dropped here too, so neither it nor a short datagram is
        // counted.
        if (got < SntpPacketSize)
            continue;
        // Counted before the reply is chosen, so a test can see that a request arrived even when
        // it gets no answer.
        ++m_requests;
        if (m_behaviour == TBehaviour::NoReply)
            continue;
        if (m_behaviour == TBehaviour::Delayed)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));

        // The client's transmit time, at byte 40, must come back as the originate time at byte 24
        // for the client to know its own request.
        const std::uint64_t clientTransmit = GetU64(request, 40);
        QByteArray reply(SntpPacketSize, '\0');
        int leap = 0;
        int mode = 4;
        int stratum = 2;
        std::uint64_t originate = clientTransmit;
        switch (m_behaviour) {
        case TBehaviour::WrongOriginate:
            // The upper 32 bits hold seconds, so this moves the echoed time by exactly one second.
            originate = clientTransmit + (std::uint64_t{1} << 32);
            break;
        case TBehaviour::ClientMode:
            mode = 3;
            break;
        case TBehaviour::Leap3:
            leap = 3;
            break;
        case TBehaviour::Stratum0:
            stratum = 0;
            break;
        case TBehaviour::Stratum16:
            stratum = 16;
            break;
        default:
            break;
        }
        // Leap, version and mode share one byte: 0, 4 and 4 give 0x24, and leap 3 gives 0xE4.
        reply[0] = static_cast<char>((leap << 6) | (4 << 3) | mode);
        reply[1] = static_cast<char>(stratum);
        PutU64(reply, 24, originate);
        // Taken after the first sleep, so a delayed reply is stamped halfway through and the delay
        // alone adds no offset.
        const std::uint64_t now = UnixMicrosToNtp(RealUs() + m_offsetUs);
        PutU64(reply, 32, now);
        PutU64(reply, 40, m_behaviour == TBehaviour::ZeroTransmit ? 0 : now);
        if (m_behaviour == TBehaviour::Short20)
            reply.truncate(20);
        if (m_behaviour == TBehaviour::Delayed)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));

        // The second socket has a port of its own, so the reply comes from a port the client did
        // not send to.
        const int sendFd = m_behaviour == TBehaviour::WrongSourcePort ? m_otherFd : m_fd;
        ::sendto(sendFd, reply.constData(), static_cast<size_t>(reply.size()), 0,
                 reinterpret_cast<sockaddr *>(&from), fromLen);
    }
}
