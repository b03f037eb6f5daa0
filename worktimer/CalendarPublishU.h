#pragma once

// Publishing to a CalDAV calendar (RFC 4791): each event is put, changed or
// deleted on its own, one request at a time over one connection, every change
// guarded by the ETag the calendar gave (If-Match, If-None-Match), so an
// event changed meanwhile elsewhere is read back rather than written over
// blindly, and two publishers never double an event.

#include "worktimer/CalendarEventsU.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <deque>

class QNetworkReply;

struct TPublishResult {
    enum TKind {
        Done,       ///< every event is as this computer has it
        Refused,    ///< the calendar said no (a password, a right, an address)
        Unreachable ///< no answer: what is left is sent another time
    };
    TKind Kind = Done;
    int Created = 0;
    int Updated = 0;
    int Deleted = 0;
    int Unchanged = 0;
    int Status = 0; ///< the HTTP status of a refusal
    QString Error;  ///< in plain words
};

/// Why `calendar` cannot be published to: not an http(s) address, or a
/// password that would go unencrypted to another computer. Empty when it can.
QString CalendarUrlProblem(const QUrl &calendar, bool withPassword);

class TCalendarPublisher : public QObject {
    Q_OBJECT
public:
    explicit TCalendarPublisher(QObject *parent = nullptr);

    /// Brings `calendar` to `events`, starting from `state` (what it held of
    /// ours). With `removeOthers`, events of the state that are no longer in
    /// `events` (sessions deleted) are deleted. Ends with Finished.
    void Publish(const QUrl &calendar, const QString &user, const QString &password,
                 std::vector<TCalendarEvent> events, TPublishedState state, bool removeOthers);
    bool Busy() const { return m_busy; }
    /// What the calendar holds of ours, as far as known (also after a failure).
    const TPublishedState &State() const { return m_state; }

Q_SIGNALS:
    void Finished(const TPublishResult &result);

private:
    enum class TStepKind { Put, Delete, ReadBack };
    struct TStep {
        TStepKind Kind;
        QString Resource;
        int Event = -1;                   ///< index in m_events for a Put
        QByteArray IfMatch;               ///< empty: If-None-Match: * for a Put
        bool Retried = false;             ///< after one read-back, a second 412 is an error
        TStepKind After = TStepKind::Put; ///< what a ReadBack leads to
    };
    void Next();
    void Send(const TStep &step);
    void Answered(QNetworkReply *reply);
    void Fail(TPublishResult::TKind kind, int status, const QString &error);
    QNetworkRequest Request(const QString &resource) const;

    QNetworkAccessManager m_network;
    QUrl m_calendar;
    QByteArray m_authorization;
    std::vector<TCalendarEvent> m_events;
    TPublishedState m_state;
    std::deque<TStep> m_steps;
    TStep m_current{TStepKind::Put, {}, -1, {}, false, TStepKind::Put};
    TPublishResult m_result;
    bool m_busy = false;
};
