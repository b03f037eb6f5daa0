#pragma once

#include "config/ErrorsU.h"

#include <QString>
#include <QStringList>

#include <cstdint>

/// A time server's address: "host", "host:port" or "[v6 address]:port".
struct TSntpServer {
    QString Host;
    std::uint16_t Port = 123;
};

/// Splits a server setting into host and port. Raises EBriskenError for an
/// empty or overlong host, a port that is not 1-65535 and other malformed text.
TSntpServer ParseSntpServer(const QString &text);

/// A request that failed because the computer has no network: no name
/// server could be asked, or no route leads to the server's network.
class ESntpNoNetwork : public EBriskenError {
public:
    using EBriskenError::EBriskenError;
};

/// Whether a failed name lookup (its getaddrinfo status and errno) or a
/// failed connect or send (status 0 and its errno) says there is no network.
bool MeansNoNetwork(int lookupStatus, int error);

/// The outcome of one exchange, by the standard's formulas: the offset is the
/// server's clock minus ours, ((T2 - T1) + (T3 - T4)) / 2, the delay the round
/// trip less the server's processing time, (T4 - T1) - (T3 - T2).
struct TSntpMeasurement {
    std::int64_t OffsetUs = 0;
    std::int64_t DelayUs = 0;
    int Stratum = 0;
};

struct TSntpReply;

/// The measurement from a valid reply to a request sent at our time `t1Us`
/// and received at our time `t4Us` (microseconds since 1970 UTC).
TSntpMeasurement MeasureReply(std::int64_t t1Us, std::int64_t t4Us, const TSntpReply &reply);

/// One request/reply exchange with an SNTP server over UDP. Runs blocking, on
/// the caller's thread; raises EBriskenError for every failure (no valid reply
/// within the timeout, a bad reply, a name that does not resolve, a network error);
/// ESntpNoNetwork when every way to the server failed for lack of a network.
/// Every address the name resolves to is tried in turn within the one timeout.
class TSntpClient {
public:
    /// `cancelFd` (may be -1) is a descriptor that becomes readable when the
    /// wait must end at once, as at program exit.
    TSntpMeasurement Query(const TSntpServer &server, int timeoutMs, int cancelFd = -1) const;
    /// Query for the addresses of all `hosts`, in that order.
    TSntpMeasurement QueryHosts(const QStringList &hosts, std::uint16_t port, int timeoutMs,
                                int cancelFd = -1) const;
};
