#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// One way to have a suspended computer wake at a moment.
class TWaker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Makes it ready; false, with Problem(), where it cannot wake the computer.
    virtual bool Start() = 0;
    /// Wakes the computer at `utcSeconds`, in place of any moment set before.
    virtual void Arm(qint64 utcSeconds) = 0;
    virtual void Clear() = 0;
    /// What wakes the computer, for the user.
    virtual QString Description() const = 0;
    /// Why it cannot wake the computer, for the user.
    QString Problem() const { return m_problem; }

Q_SIGNALS:
    /// It stopped working (Problem() says why).
    void Lost();

protected:
    QString m_problem;
};

/// The helper brisken-wake, which alone holds CAP_WAKE_ALARM: it keeps one
/// alarm timer of the kernel, which programs the computer's clock chip for
/// the soonest such timer when the computer suspends.
class THelperWaker final : public TWaker {
    Q_OBJECT
public:
    explicit THelperWaker(QString helperPath, QObject *parent = nullptr);
    ~THelperWaker() override;

    bool Start() override;
    void Arm(qint64 utcSeconds) override;
    void Clear() override;
    QString Description() const override;

    /// The helper beside the program: libexec/brisken/brisken-wake next to bin/.
    static QString DefaultPath();

private:
    void Send(const QByteArray &line);
    void ReadAnswers();

    QString m_path;
    QProcess m_process;
    QByteArray m_pending;
};

/// KDE's power manager (org.kde.Solid.PowerManagement on the session bus),
/// whose daemon holds CAP_WAKE_ALARM where its package gave it.
class TKdePowerWaker final : public TWaker {
    Q_OBJECT
public:
    explicit TKdePowerWaker(QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject *parent = nullptr);
    ~TKdePowerWaker() override;

    bool Start() override;
    void Arm(qint64 utcSeconds) override;
    void Clear() override;
    QString Description() const override;

private:
    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    int m_generation = 0; ///< answers to an older Arm are dropped
};

using TWakers = std::vector<std::unique_ptr<TWaker>>;
using TWakerFactory = std::function<TWakers()>;

/// Keeps the computer's wake-up set a few minutes before the next alarm,
/// with the first way that works here: the helper, then KDE's power manager.
class TAlarmWake : public QObject {
    Q_OBJECT
public:
    /// How early the computer wakes: time for the devices and the network
    /// to come back before the alarm rings.
    static constexpr qint64 LeadSeconds = 120;

    /// `candidates` makes the ways to try, best first.
    explicit TAlarmWake(TWakerFactory candidates, QObject *parent = nullptr);
    ~TAlarmWake() override;

    /// The ways of this computer: the helper, then KDE's power manager.
    static TWakers PlatformWakers();
    /// Tests: what PlatformWakers gives from now on (empty: the real ways).
    static void OverridePlatformWakers(TWakerFactory wakers);

    /// The option: on, the first way that works is started and follows the
    /// alarms; off, nothing stays set. Either way, whether a way works here
    /// is known afterwards.
    void SetEnabled(bool enabled);
    /// Whether some way can wake this computer (known once SetEnabled ran).
    bool Works() const { return m_works; }
    /// What wakes it, or why nothing can.
    QString Description() const { return m_description; }
    QString Problem() const { return m_problem; }

    /// The next alarm's moment (UTC milliseconds since 1970), or none: sets
    /// or clears the wake-up; nothing is sent while it stays the same.
    void Follow(std::optional<qint64> nextAlarmUtcMs);
    /// The moment the computer is set to wake at (UTC seconds since 1970).
    std::optional<qint64> ArmedAt() const { return m_armedAt; }

Q_SIGNALS:
    /// Works(), Description() or Problem() changed.
    void StateChanged();

private:
    bool StartFirstWorking();
    void WakerLost();

    TWakerFactory m_candidates;
    std::unique_ptr<TWaker> m_waker;
    bool m_enabled = false;
    bool m_works = false;
    QString m_description;
    QString m_problem;
    std::optional<qint64> m_next;
    std::optional<qint64> m_armedAt;
};
