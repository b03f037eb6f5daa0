/*
 * Reaches the running program over the session bus, starts it when it is absent, and passes on its
 * change signal. EnsureServing comes before Call, which starts nothing itself. It tries the bus's
 * own start first and the program file beside this one second, each followed by WaitForService.
 * TChangeListener uses the client's connection to subscribe and to unsubscribe.
 */
#include "cli/RemoteClientU.h"

#include "remote/RemoteNamesU.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

TRemoteClient::TRemoteClient(QDBusConnection bus)
    : m_bus(std::move(bus))
{}

bool TRemoteClient::Serving() const
{
    // The connection is tested first because a bus that is not connected offers no interface to
    // ask.
    return m_bus.isConnected() &&
           m_bus.interface()->isServiceRegistered(QLatin1String(RemoteService)).value();
}

bool TRemoteClient::WaitForService(int timeoutMs)
{
    // The watcher must exist before Serving is asked again; in the other order, a registration
    // between the two would be missed and the wait would last until the timeout.
    QDBusServiceWatcher watcher(QLatin1String(RemoteService), m_bus,
                                QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Registered between the first look and the watch: asked once more.
    if (!Serving())
        loop.exec();
    // The loop ends on registration or on timeout alike, so the bus is asked which it was.
    return Serving();
}

// Empty means the program is serving, otherwise the text is the reason. Each way of starting has
// its own wait, so a timeout of 5000 ms can add up to 10 seconds.
QString TRemoteClient::EnsureServing(const QString &exeDir, const QString &dataDir, int timeoutMs)
{
    if (!m_bus.isConnected())
        return QStringLiteral("no session bus (%1)").arg(m_bus.lastError().message());
    if (Serving())
        return {};
    // Installed, the bus starts it from its service file.
    const QDBusReply<void> started = m_bus.interface()->startService(QLatin1String(RemoteService));
    if (started.isValid() && WaitForService(timeoutMs))
        return {};
    // From a build tree (or without the service file): the program beside this one.
    const QString program = QDir(exeDir).filePath(QStringLiteral("brisken"));
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("it does not run, and the bus cannot start it (%1)")
            .arg(started.error().message());
    QStringList args{QStringLiteral("--hidden")};
    // Handed on only when a folder was given; otherwise the program picks its own.
    if (!dataDir.isEmpty())
        args << QStringLiteral("--data-dir") << dataDir;
    // Its own output would run into this command's (a panel reads that).
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so the program outlives both this object and the command.
    if (!process.startDetached())
        return QStringLiteral("%1 cannot be started").arg(program);
    if (!WaitForService(timeoutMs))
        return QStringLiteral("%1 was started but does not answer on the session bus").arg(program);
    return {};
}

QDBusMessage TRemoteClient::Call(const QString &method, const QVariantList &args)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(RemoteService), QLatin1String(RemotePath),
                                       QLatin1String(RemoteInterface), method);
    call.setArguments(args);
    // Never started by the call itself: that is EnsureServing's, once.
    call.setAutoStartService(false);
    // Blocks until the reply. With automatic starting off, an absent program gives an error
    // message as the reply.
    return m_bus.call(call);
}

// Separates the program's own refusals from errors of the bus, such as an absent service, by the
// start of the error name.
bool TRemoteClient::IsRefusal(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorName().startsWith(RemoteErrorName(QString()));
}

bool TChangeListener::Listen(TRemoteClient &client)
{
    // The address is kept for the destructor, so the client has to outlive the listener.
    m_client = &client;
    return client.Bus().connect(QLatin1String(RemoteService), QLatin1String(RemotePath),
                                QLatin1String(RemoteInterface), QStringLiteral("Changed"), this,
                                SLOT(OnChanged()));
}

TChangeListener::~TChangeListener()
{
    // The arguments must equal those in Listen for the subscription to be found. The pointer is
    // null if Listen was never called.
    if (m_client)
        m_client->Bus().disconnect(QLatin1String(RemoteService), QLatin1String(RemotePath),
                                   QLatin1String(RemoteInterface), QStringLiteral("Changed"), this,
                                   SLOT(OnChanged()));
}

void TChangeListener::OnChanged()
{
    Q_EMIT Changed();
}
