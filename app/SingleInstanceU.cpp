#include "app/SingleInstanceU.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray ActivateWord = QByteArrayLiteral("activate\n");

// How long a second start keeps trying to reach a first one that holds the
// lock but is not yet listening (it is still starting).
constexpr int NotifyTimeoutMs = 3000;

} // namespace

TSingleInstance::TSingleInstance(QString runtimeDir, QObject *parent)
    : QObject(parent)
    , m_runtimeDir(std::move(runtimeDir))
{}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString TSingleInstance::LockPath() const
{
    return m_runtimeDir + QStringLiteral("/BriskenMutex");
}

QString TSingleInstance::SocketPath() const
{
    return m_runtimeDir + QStringLiteral("/Brisken");
}

QString TSingleInstance::DefaultRuntimeDir()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && QDir(xdg).exists())
        return xdg;
    // No runtime folder: one of our own in /tmp, used only when nobody else
    // can have made it or reach into it.
    const QByteArray dir = QByteArrayLiteral("/tmp/brisken-") + QByteArray::number(::getuid());
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(dir);
}

bool TSingleInstance::CheckSingleInstance(bool comeForward)
{
    const QByteArray lock = QFile::encodeName(LockPath());
    m_lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        if (comeForward)
            NotifyRunningInstance();
        return true;
    }
    // Without a lock file (no runtime folder) the program still runs; it just
    // cannot tell a second start apart.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath()); // a crashed instance's socket
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    m_server->listen(SocketPath());
    return false;
}

bool TSingleInstance::NotifyRunningInstance() const
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < NotifyTimeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(500)) {
            socket.write(ActivateWord);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}

void TSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only a peer of this user can connect (the socket is private); it
            // can ask for nothing but the window.
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            if (socket->canReadLine() && socket->readLine() == ActivateWord) {
                socket->disconnectFromServer();
                Q_EMIT ActivateRequested();
            }
        });
    }
}
