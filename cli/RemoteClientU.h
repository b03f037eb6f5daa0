#pragma once

// brisken-cli's side of the session bus: it reaches the running program, or
// starts it (by D-Bus activation, else the brisken beside it, hidden), and
// calls it. It never writes the data itself.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>

class TRemoteClient {
public:
    explicit TRemoteClient(QDBusConnection bus = QDBusConnection::sessionBus());

    /// Whether the program serves on the bus now.
    bool Serving() const;
    /// Makes sure the program serves: started by the bus from its service
    /// file, else `exeDir`/brisken --hidden (with `dataDir` when given), and
    /// waited for up to `timeoutMs`. Empty when it serves, else why not.
    QString EnsureServing(const QString &exeDir, const QString &dataDir, int timeoutMs = 30000);
    /// Calls the interface's `method`; the reply, or an error message.
    QDBusMessage Call(const QString &method, const QVariantList &args = {});

    /// True for an error of the interface itself (a refusal); false for one
    /// that says the program cannot be reached.
    static bool IsRefusal(const QDBusMessage &reply);

    QDBusConnection &Bus() { return m_bus; }

private:
    bool WaitForService(int timeoutMs);
    QDBusConnection m_bus;
};

/// Tells each change the program announces (its Changed signal), as it comes.
class TChangeListener : public QObject {
    Q_OBJECT
public:
    /// Listens on `client`'s bus; false when the bus does not take the match.
    bool Listen(TRemoteClient &client);
    ~TChangeListener() override;

Q_SIGNALS:
    void Changed();

private Q_SLOTS:
    void OnChanged();

private:
    TRemoteClient *m_client = nullptr;
};
