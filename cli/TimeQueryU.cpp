/*
 * Asks one time server for the time, once, and prints the server's time, the offset, the delay and
 * the stratum as text or JSON. The server comes from the command line, else from the saved
 * settings, and its text is parsed before the query goes out.
 */
#include "cli/TimeQueryU.h"

#include "base/ClockU.h"
#include "timesync/SntpClientU.h"
#include "timesync/SyncSettingsU.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// How long to wait for the server's reply, as the program does.
constexpr int ReplyTimeoutMs = 15000;
} // namespace

int RunTimeQuery(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {});
    const TCliFormat format = args.Format();
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("time-query has no --csv")};
    if (args.Words().size() > 1)
        throw TCliUsageError{QStringLiteral("time-query wants at most one server")};
    QString serverText;
    if (args.Words().isEmpty()) {
        // The data file is read only in this case, so naming a server makes the query independent
        // of it.
        serverText = ReadSyncSettings(*ReadDataDocument(call)->TimeSync()).TimeServer;
    } else {
        serverText = args.Words().first();
    }
    TSntpServer server;
    try {
        server = ParseSntpServer(serverText);
    } catch (const EBriskenError &e) {
        // Server text that cannot be parsed is reported as a usage error, also when it came from
        // the settings. Errors of the query itself are not caught here and go on to the caller.
        throw TCliUsageError{e.Message()};
    }
    const TSntpMeasurement m = TSntpClient().Query(server, ReplyTimeoutMs);
    // The server's time is worked out for now, after the reply, not for the moment of the
    // exchange. With an OffsetUs of 2500000 the server is ahead: 2500 ms are added to the clock
    // here, and the offset below is printed as -2.500000.
    const qint64 serverMs = Clock().UtcMSecs() + m.OffsetUs / 1000;
    const QString serverTime = QDateTime::fromMSecsSinceEpoch(serverMs, Qt::UTC)
                                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // The offset is the computer's clock minus the server's, as the program shows it.
    const double offsetS = -static_cast<double>(m.OffsetUs) / 1e6;
    const double delayS = static_cast<double>(m.DelayUs) / 1e6;
    if (format == TCliFormat::Json) {
        *call.Out << QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("server"), serverText},
                                      {QStringLiteral("server_time"), serverTime},
                                      {QStringLiteral("offset_seconds"), offsetS},
                                      {QStringLiteral("delay_seconds"), delayS},
                                      {QStringLiteral("stratum"), m.Stratum}})
                .toJson());
    } else {
        *call.Out << "server time " << serverTime << "\noffset " << QString::number(offsetS, 'f', 6)
                  << " s (this computer minus the server)\ndelay "
                  << QString::number(delayS, 'f', 6) << " s\nstratum " << m.Stratum << '\n';
    }
    return CliOk;
}
