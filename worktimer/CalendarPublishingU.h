#pragma once

// The running program's side of calendar publishing: after each save, the
// sessions that changed are sent; a calendar out of reach or refusing is
// tried again later, waiting longer each time (never a storm of retries),
// and what was sent is remembered across runs, so nothing is sent twice.

#include "worktimer/CalendarPublishU.h"

#include <QTimer>

class TCalendarPublishing : public QObject {
    Q_OBJECT
public:
    /// `statePath`: where what the calendar holds of ours is remembered.
    explicit TCalendarPublishing(const QString &statePath, QObject *parent = nullptr);

    /// Publishes to `url` as `user` (an empty url: not at all); the password
    /// is read from the Secret Service.
    void SetCalendar(const QString &url, const QString &user, const QString &computer);
    /// The password just given in the options.
    void SetPassword(const QString &password);
    bool Active() const { return !m_url.isEmpty(); }

    /// Sends what changed in this computer's sessions (after a save).
    void Publish(TXMLWorkTimeType &workTime);
    /// The last outcome in words, for the options.
    const QString &StatusText() const { return m_status; }
    bool Busy() const { return m_publisher.Busy(); }
    /// How long the next attempt waits after a failure, in milliseconds.
    int RetryDelay() const { return m_retryMs; }
    /// The first wait after a failure (one minute); each next one doubles, up to an hour.
    void SetFirstRetryDelay(int ms) { m_firstRetryMs = ms; }

Q_SIGNALS:
    /// A failure the user must know of, told once while it lasts.
    void Problem(const QString &text);
    /// A round ended (StatusText changed).
    void Finished(const TPublishResult &result);

private:
    void Kick();
    void Done(const TPublishResult &result);
    bool NothingToDo() const;

    QString m_statePath;
    QString m_url;
    QString m_user;
    QString m_computer;
    QString m_password;
    bool m_passwordRead = false;
    std::vector<TCalendarEvent> m_wanted;
    bool m_wantedKnown = false;
    QByteArray m_wantedDigest; // of the records m_wanted was made from
    bool m_upToDate = false;   // the calendar held m_wanted at the last look
    TPublishedState m_state;
    TCalendarPublisher m_publisher;
    QTimer m_retry;
    int m_firstRetryMs = 60'000;
    int m_retryMs = 0;
    QString m_status;
    QString m_told;
};
