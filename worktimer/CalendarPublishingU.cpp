/*
 * Decides when a publishing round starts and what happens after it. Publish, SetPassword, the
 * password's arrival, the retry timer and the end of a successful round all lead to Kick, which
 * starts a round only when everything needed is there and something differs. Done takes over the
 * publisher's state, saves it, and either looks for newer changes or sets the timer. m_wanted
 * holds the events to be published and m_state what the calendar is known to hold.
 */
#include "worktimer/CalendarPublishingU.h"

#include "config/ErrorsU.h"
#include "worktimer/CalendarPasswordU.h"
#include "worktimer/SharedSessionsU.h"

#include <algorithm>

TCalendarPublishing::TCalendarPublishing(const QString &statePath, QObject *parent)
    : QObject(parent)
    , m_statePath(statePath)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TCalendarPublishing::Kick);
    connect(&m_publisher, &TCalendarPublisher::Finished, this, &TCalendarPublishing::Done);
}

void TCalendarPublishing::SetCalendar(const QString &url, const QString &user,
                                      const QString &computer)
{
    if (url == m_url && user == m_user && computer == m_computer)
        return;
    // When only the computer's name changed, the password already read stays valid and is not
    // asked for again.
    const bool sameCalendar = url == m_url && user == m_user;
    m_url = url;
    m_user = user;
    m_computer = computer;
    m_wantedKnown = false; // the events name the computer: made again at the next Publish
    m_retry.stop();
    m_retryMs = 0;
    m_told.clear();
    m_status.clear();
    if (m_url.isEmpty())
        return;
    m_state = ReadPublishedState(m_statePath, m_url);
    if (sameCalendar)
        return;
    m_password.clear();
    m_passwordRead = user.isEmpty();
    if (m_passwordRead)
        return;
    ReadCalendarPassword(url, user, this,
                         [this, url, user](const QString &password, const QString &error) {
                             // The answer comes later. By then another calendar may be set, or
                             // SetPassword may have given a newer password that this one must not
                             // replace.
                             if (url != m_url || user != m_user || m_passwordRead)
                                 return;
                             m_password = password;
                             m_passwordRead = true;
                             if (!error.isEmpty()) {
                                 m_status = error;
                                 m_told = error;
                                 Q_EMIT Problem(error);
                             }
                             Kick();
                         });
}

void TCalendarPublishing::SetPassword(const QString &password)
{
    m_password = password;
    m_passwordRead = true;
    // Kick does nothing while the timer runs, so without this a corrected password would wait out
    // the old delay.
    m_retry.stop();
    m_retryMs = 0;
    m_told.clear();
    Kick();
}

void TCalendarPublishing::Publish(TXMLWorkTimeType &workTime)
{
    if (!Active())
        return;
    // Most saves (a running timer's) leave the sessions as they were.
    const QByteArray digest = WorkRecordsDigest(workTime);
    // The same digest is not enough to stop here: while the last look found differences, Kick must
    // still get its chance, though the events need not be made again.
    if (m_wantedKnown && digest == m_wantedDigest && m_upToDate)
        return;
    if (!m_wantedKnown || digest != m_wantedDigest) {
        m_wanted = SessionEvents(workTime, m_computer);
        m_wantedDigest = digest;
        m_wantedKnown = true;
        m_upToDate = false;
    }
    Kick();
}

// Equal sizes matter because the loop looks only from the wanted side. With two wanted and three
// known events both may match, yet one is left to delete.
bool TCalendarPublishing::NothingToDo() const
{
    return m_wanted.size() == m_state.Events.size() &&
           std::all_of(m_wanted.begin(), m_wanted.end(), [this](const TCalendarEvent &e) {
               const auto known = m_state.Events.find(e.Resource);
               return known != m_state.Events.end() && known->second.Hash == e.Hash;
           });
}

void TCalendarPublishing::Kick()
{
    // A round at a time; after a failure, the next waits for its time.
    if (!Active() || !m_wantedKnown || !m_passwordRead || m_publisher.Busy() || m_retry.isActive())
        return;
    m_upToDate = NothingToDo();
    if (m_upToDate)
        return;
    // No retry timer is started here, since waiting does not mend an address. m_upToDate stays
    // false, so the next Publish comes back to this check.
    if (const QString problem = CalendarUrlProblem(QUrl(m_url), !m_password.isEmpty());
        !problem.isEmpty()) {
        m_status = problem;
        if (m_told != problem) {
            m_told = problem;
            Q_EMIT Problem(problem);
        }
        return;
    }
    // The publisher gets its own copies, so m_wanted may be replaced while the round runs.
    m_publisher.Publish(QUrl(m_url), m_user, m_password, m_wanted, m_state, true);
}

void TCalendarPublishing::Done(const TPublishResult &result)
{
    // Taken over after a failure too, so what was accepted before it is not sent again.
    m_state = m_publisher.State();
    try {
        WritePublishedState(m_statePath, m_state);
    } catch (const EBriskenError &) {
        // Only a cache: without it, the next round reads the calendar's ETags anew.
    }
    if (result.Kind == TPublishResult::Done) {
        m_retryMs = 0;
        m_told.clear();
        m_status = tr("Published: %1 new, %2 changed, %3 removed, %4 as they were.")
                       .arg(result.Created)
                       .arg(result.Updated)
                       .arg(result.Deleted)
                       .arg(result.Unchanged);
        Q_EMIT Finished(result);
        Kick(); // what changed while this round ran
        return;
    }
    m_status = result.Kind == TPublishResult::Unreachable
                   ? result.Error + QLatin1Char(' ') + tr("The sessions are sent when it can be.")
                   : result.Error;
    // Repeated failures with the same text are reported once; a success clears m_told, so the same
    // trouble is told again later.
    if (m_told != m_status) {
        m_told = m_status;
        Q_EMIT Problem(m_status);
    }
    // With the default first wait this gives 1, 2, 4, 8, 16 and 32 minutes, then 60, as 64 is over
    // the cap. It is set before Finished is emitted, so slots see the new RetryDelay().
    m_retryMs = m_retryMs == 0 ? m_firstRetryMs : std::min(m_retryMs * 2, 3'600'000);
    m_retry.start(m_retryMs);
    Q_EMIT Finished(result);
}
