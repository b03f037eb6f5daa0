/*
 * Brings a CalDAV calendar in line with a list of events by working through a queue of HTTP
 * requests. Publish compares the events with the known state and queues the differences; Next
 * takes one step, Send issues it, and Answered records the outcome and calls Next again until the
 * queue is empty. A step refused because the event changed is replaced by a read-back, which
 * decides how to go on. m_state is updated after each accepted change, so it stays usable when
 * Fail ends the round early. Both ways out clear m_busy and emit Finished.
 */
#include "worktimer/CalendarPublishU.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <set>

namespace {

bool Success(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

QString CalendarUrlProblem(const QUrl &calendar, bool withPassword)
{
    const QString scheme = calendar.scheme().toLower();
    if (!calendar.isValid() || calendar.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QCoreApplication::translate(
            "CalendarPublish", "The calendar's address is not a web address (https://...).");
    // Basic authentication shows the password to everyone on the way unless
    // the connection is encrypted; the computer itself is the one exception.
    const QHostAddress host(calendar.host());
    const bool loopback =
        calendar.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        (!host.isNull() && host.isLoopback());
    if (withPassword && scheme == QLatin1String("http") && !loopback)
        return QCoreApplication::translate(
                   "CalendarPublish",
                   "The password would travel unencrypted to %1: give the calendar's https:// "
                   "address.")
            .arg(calendar.host());
    return {};
}

TCalendarPublisher::TCalendarPublisher(QObject *parent)
    : QObject(parent)
{
    // A redirect would carry the password to an address nobody gave.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Starts a round and replaces all data of the one before, so it must not be called while Busy().
// With nothing to send, Finished is emitted before this returns.
void TCalendarPublisher::Publish(const QUrl &calendar, const QString &user, const QString &password,
                                 std::vector<TCalendarEvent> events, TPublishedState state,
                                 bool removeOthers)
{
    m_calendar = calendar;
    // Resource names are appended to this path. Without the slash, /cal and 7.ics would become
    // /cal7.ics instead of /cal/7.ics.
    if (!m_calendar.path().endsWith(QLatin1Char('/')))
        m_calendar.setPath(m_calendar.path() + QLatin1Char('/'));
    m_authorization.clear();
    if (!user.isEmpty())
        m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    m_events = std::move(events);
    m_state = std::move(state);
    m_result = {};
    m_steps.clear();
    m_busy = true;
    std::set<QString> wanted;
    // An event the state does not know is put without an ETag, one with another hash is put with
    // the known ETag, and one with the same hash is only counted. With A and B known and A
    // changed, B and C wanted, this queues a Put for A and one for C, and Unchanged is 1.
    for (int i = 0; i < static_cast<int>(m_events.size()); ++i) {
        const TCalendarEvent &e = m_events[static_cast<size_t>(i)];
        wanted.insert(e.Resource);
        const auto known = m_state.Events.find(e.Resource);
        if (known == m_state.Events.end())
            m_steps.push_back({TStepKind::Put, e.Resource, i, {}, false, TStepKind::Put});
        else if (known->second.Hash != e.Hash)
            m_steps.push_back(
                {TStepKind::Put, e.Resource, i, known->second.ETag, false, TStepKind::Put});
        else
            ++m_result.Unchanged;
    }
    // What the state knows but nobody wants any more goes last, after the Puts. The event index is
    // -1 because a Delete sends no body.
    if (removeOthers)
        for (const auto &[resource, published] : m_state.Events)
            if (!wanted.count(resource))
                m_steps.push_back(
                    {TStepKind::Delete, resource, -1, published.ETag, false, TStepKind::Put});
    Next();
}

QNetworkRequest TCalendarPublisher::Request(const QString &resource) const
{
    QUrl url = m_calendar;
    // The name is encoded by itself, so a slash in it becomes %2F and cannot start a new path
    // segment. TolerantMode keeps such sequences as they are; the default mode would turn their %
    // into %25.
    url.setPath(m_calendar.path() + QString::fromLatin1(QUrl::toPercentEncoding(resource)),
                QUrl::TolerantMode);
    QNetworkRequest request(url);
    // Without a limit, a server that falls silent would keep the round busy. A request aborted
    // before any status arrived reaches Answered with status 0.
    request.setTransferTimeout(30'000);
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization", m_authorization);
    return request;
}

void TCalendarPublisher::Next()
{
    if (m_steps.empty()) {
        // Cleared before the signal, since a slot may start the next round from within it. For the
        // same reason, callers must not touch the round's members after Next() or Fail().
        m_busy = false;
        Q_EMIT Finished(m_result);
        return;
    }
    m_current = m_steps.front();
    m_steps.pop_front();
    Send(m_current);
}

void TCalendarPublisher::Send(const TStep &step)
{
    QNetworkRequest request = Request(step.Resource);
    QNetworkReply *reply = nullptr;
    switch (step.Kind) {
    case TStepKind::Put:
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("text/calendar; charset=utf-8"));
        // If-None-Match: * lets the Put succeed only where no such resource exists, and If-Match
        // only while the calendar still has the version we know. Otherwise the answer is 412,
        // which leads to a read-back.
        if (step.IfMatch.isEmpty())
            request.setRawHeader("If-None-Match", "*");
        else
            request.setRawHeader("If-Match", step.IfMatch);
        reply = m_network.put(request, m_events[static_cast<size_t>(step.Event)].Ics);
        break;
    case TStepKind::Delete:
        // Without a known ETag the Delete goes out unconditionally.
        if (!step.IfMatch.isEmpty())
            request.setRawHeader("If-Match", step.IfMatch);
        reply = m_network.sendCustomRequest(request, "DELETE");
        break;
    case TStepKind::ReadBack:
        reply = m_network.get(request);
        break;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Answered(reply); });
}

// Drops the remaining steps but keeps m_state and the counts. If the third of five steps fails,
// the first two stay recorded and the next round plans only the others.
void TCalendarPublisher::Fail(TPublishResult::TKind kind, int status, const QString &error)
{
    m_result.Kind = kind;
    m_result.Status = status;
    m_result.Error = error;
    m_steps.clear();
    m_busy = false;
    Q_EMIT Finished(m_result);
}

void TCalendarPublisher::Answered(QNetworkReply *reply)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const TStep step = m_current;
    // User name and password are taken out of the address, since it appears in messages.
    const QString where = m_calendar.toDisplayString(QUrl::RemoveUserInfo);
    // Without an HTTP answer the status attribute is missing and reads as 0. This and the next
    // three checks apply to each kind of step, so they come before the switch.
    if (status == 0) {
        Fail(TPublishResult::Unreachable, 0,
             QCoreApplication::translate("CalendarPublish",
                                         "The calendar at %1 cannot be reached (%2).")
                 .arg(where, reply->errorString()));
        return;
    }
    if (status == 401) {
        Fail(TPublishResult::Refused, status,
             QCoreApplication::translate(
                 "CalendarPublish", "The calendar at %1 did not accept the user name or password.")
                 .arg(where));
        return;
    }
    if (status == 403) {
        Fail(TPublishResult::Refused, status,
             QCoreApplication::translate("CalendarPublish",
                                         "The calendar at %1 does not let this user change it.")
                 .arg(where));
        return;
    }
    // Redirects arrive here as plain answers because the constructor set the manual policy.
    if (status >= 300 && status < 400) {
        Fail(TPublishResult::Refused, status,
             QCoreApplication::translate(
                 "CalendarPublish",
                 "The calendar has moved from %1: give its new address in the options.")
                 .arg(where));
        return;
    }
    // A Put or a Delete that found the event changed since (412) reads it
    // back once: its ETag now, and whether it is still what we sent.
    const auto readBack = [&](TStepKind after) {
        if (step.Retried) {
            Fail(TPublishResult::Refused, status,
                 QCoreApplication::translate(
                     "CalendarPublish",
                     "The calendar at %1 keeps changing an event as it is sent; try again later.")
                     .arg(where));
            return;
        }
        // Goes to the front, so the conflict is settled before other events are sent. Retried
        // passes on to the step that follows: Put, 412, ReadBack, Put, and a second 412 ends the
        // round.
        m_steps.push_front({TStepKind::ReadBack, step.Resource, step.Event, {}, true, after});
        Next();
    };
    const auto answered = [&] {
        Fail(TPublishResult::Refused, status,
             QCoreApplication::translate("CalendarPublish", "The calendar at %1 answered %2 %3.")
                 .arg(where)
                 .arg(status)
                 .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    };
    const bool gone = status == 404 || status == 410;
    switch (step.Kind) {
    case TStepKind::Put:
        if (Success(status)) {
            (step.IfMatch.isEmpty() ? m_result.Created : m_result.Updated) += 1;
            // If the answer carries no ETag, an empty one is kept. The next change of this event
            // then starts with If-None-Match, gets 412 and learns the ETag from the read-back.
            m_state.Events[step.Resource] = {reply->rawHeader("ETag"),
                                             m_events[static_cast<size_t>(step.Event)].Hash};
            Next();
        } else if (status == 412) {
            readBack(TStepKind::Put);
        } else if (gone || status == 409) {
            Fail(TPublishResult::Refused, status,
                 QCoreApplication::translate("CalendarPublish", "There is no calendar at %1.")
                     .arg(where));
        } else {
            answered();
        }
        return;
    case TStepKind::Delete:
        // An event that is already gone is as good as deleted: it leaves the state but is not
        // counted.
        if (Success(status) || gone) {
            m_result.Deleted += Success(status) ? 1 : 0;
            m_state.Events.erase(step.Resource);
            Next();
        } else if (status == 412) {
            readBack(TStepKind::Delete);
        } else {
            answered();
        }
        return;
    case TStepKind::ReadBack:
        if (Success(status)) {
            const QByteArray etag = reply->rawHeader("ETag");
            if (step.After == TStepKind::Delete) {
                // The fresh ETag lets the Delete pass, whatever was changed in the event.
                m_steps.push_front({TStepKind::Delete, step.Resource, -1, etag, true, {}});
            } else if (HashInEvent(reply->readAll()) ==
                       m_events[static_cast<size_t>(step.Event)].Hash) {
                // Already there as we have it (sent before, or by another run).
                m_state.Events[step.Resource] = {etag,
                                                 m_events[static_cast<size_t>(step.Event)].Hash};
                ++m_result.Unchanged;
            } else {
                // Changed in the calendar: the session as recorded is what counts.
                m_steps.push_front(
                    {TStepKind::Put, step.Resource, step.Event, etag, true, TStepKind::Put});
            }
        } else if (gone) {
            // Nothing is left to delete, so forgetting the event is enough. For a Put, the empty
            // ETag makes the retry create it anew.
            if (step.After == TStepKind::Delete)
                m_state.Events.erase(step.Resource);
            else
                m_steps.push_front(
                    {TStepKind::Put, step.Resource, step.Event, {}, true, TStepKind::Put});
        } else {
            answered();
            // answered() has already ended the round through Fail, so Next() must not run and emit
            // Finished again.
            return;
        }
        Next();
        return;
    }
}
