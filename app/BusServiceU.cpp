/*
 * Answers D-Bus calls by handing the shared document to free functions outside the class, and
 * works out the bus signals by comparing the document with a remembered picture of it. A call that
 * can be refused passes through Refuse, which sends the error; a successful edit raises an
 * in-process signal for the program and then runs CheckChanges. That method alone raises the bus
 * signals, and it returns early while the signature is unchanged. The document is held by
 * reference and must outlive the service. Until SetRinging supplies the alarm list, answers show
 * no alarm as ringing.
 */
#include "app/BusServiceU.h"

#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "remote/RemoteNamesU.h"
#include "remote/RemoteStatusU.h"
#include "worktimer/ProjectRecordU.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcBus, "brisken.bus", QtWarningMsg)

QDBusArgument &operator<<(QDBusArgument &argument, const TRemoteTimer &timer)
{
    // The order of the fields is the wire format: it must match the reading operator below and the
    // "(sbbxx)" in the introspection text, or clients misread the reply.
    argument.beginStructure();
    argument << timer.Title << timer.Automatic << timer.Running << timer.SessionSeconds
             << timer.TotalSeconds;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TRemoteTimer &timer)
{
    argument.beginStructure();
    argument >> timer.Title >> timer.Automatic >> timer.Running >> timer.SessionSeconds >>
        timer.TotalSeconds;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const TRemoteAlarm &alarm)
{
    argument.beginStructure();
    // Goes out as "(sssbb)"; the same rule on order holds as for timers.
    argument << alarm.Title << alarm.Repeat << alarm.Next << alarm.Enabled << alarm.Ringing;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TRemoteAlarm &alarm)
{
    argument.beginStructure();
    argument >> alarm.Title >> alarm.Repeat >> alarm.Next >> alarm.Enabled >> alarm.Ringing;
    argument.endStructure();
    return argument;
}

TBusService::TBusService(TXMLConfigType &document, QString defaultSound, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_defaultSound(std::move(defaultSound))
{
    // Qt can marshal a type of our own only once it is registered, the list as well as its
    // element. Doing it here puts it before Register, and so before a client can call a slot that
    // returns one.
    qDBusRegisterMetaType<TRemoteTimer>();
    qDBusRegisterMetaType<TBusTimers>();
    qDBusRegisterMetaType<TRemoteAlarm>();
    qDBusRegisterMetaType<TBusAlarms>();
    // What the clients are told of starts from the document as it is now.
    m_seenTimers = SeeTimers();
    // No alarm list is set yet, so the ringing part is empty. With this signature in place, a
    // first CheckChanges that finds nothing new sends nothing.
    m_seenSignature = Signature(m_seenTimers, m_seenRinging);
}

// Sends nothing itself: an alarm already ringing at this point is announced by the next
// CheckChanges.
void TBusService::SetRinging(TAlarmList *ringing)
{
    m_ringing = ringing;
    if (!ringing)
        return;
    connect(ringing, &TAlarmList::Activated, this, &TBusService::CheckChanges);
    connect(ringing, &TAlarmList::Finished, this, &TBusService::CheckChanges);
    connect(ringing, &TAlarmList::AlarmsChanged, this, &TBusService::CheckChanges);
}

// The object is exported before the name is requested, so a client that sees the name appear finds
// the object there. If the name cannot be had, the object is withdrawn again and the connection is
// left without it.
bool TBusService::Register(QDBusConnection bus, QString *error)
{
    if (!bus.isConnected()) {
        if (error)
            *error = bus.lastError().message();
        return false;
    }
    // Only members marked Q_SCRIPTABLE are exported, which keeps TimersEdited and AlarmsEdited off
    // the bus.
    if (!bus.registerObject(QLatin1String(RemotePath), this,
                            QDBusConnection::ExportScriptableContents)) {
        if (error)
            *error = bus.lastError().message();
        return false;
    }
    // Not queued behind another owner: a second program never serves this run's calls.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(RemoteService),
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(QLatin1String(RemotePath));
        if (error)
            *error =
                reply.isValid() ? QStringLiteral("the name is taken") : reply.error().message();
        return false;
    }
    return true;
}

bool TBusService::Refuse(const std::optional<TRemoteRefusal> &refusal)
{
    if (!refusal)
        return false;
    // An error reply needs a D-Bus call to answer; called from inside the program, the refusal is
    // only logged. Once the error is sent, Qt does not send the slot's return value, so callers
    // may return any placeholder after a refusal.
    if (calledFromDBus())
        sendErrorReply(RemoteErrorName(refusal->Name), refusal->Message);
    qCDebug(lcBus) << "refused:" << refusal->Name << refusal->Message;
    return true;
}

void TBusService::TimersChangedByCall()
{
    // The program hears of the edit first, so what directly connected receivers change in the
    // document is covered by the comparison that follows.
    Q_EMIT TimersEdited();
    CheckChanges();
}

void TBusService::AlarmsChangedByCall()
{
    Q_EMIT AlarmsEdited();
    CheckChanges();
}

TBusTimers TBusService::ListTimers()
{
    // The leading :: is needed because the method of the same name hides the free function.
    const std::vector<TRemoteTimer> timers = ::ListTimers(*m_document.WorkTime());
    return TBusTimers(timers.begin(), timers.end());
}

void TBusService::StartTimer(const QString &title)
{
    if (!Refuse(ActOnTimer(*m_document.WorkTime(), title, TTimerAction::Start)))
        TimersChangedByCall();
}

void TBusService::StopTimer(const QString &title)
{
    if (!Refuse(ActOnTimer(*m_document.WorkTime(), title, TTimerAction::Stop)))
        TimersChangedByCall();
}

bool TBusService::ToggleTimer(const QString &title)
{
    bool running = false;
    if (Refuse(ActOnTimer(*m_document.WorkTime(), title, TTimerAction::Toggle, &running)))
        return false;
    TimersChangedByCall();
    return running;
}

QStringList TBusService::StopAllTimers()
{
    const QStringList stopped = StopManualTimers(*m_document.WorkTime());
    // With no timer stopped the document is unchanged, and neither the windows nor the clients are
    // told.
    if (!stopped.isEmpty())
        TimersChangedByCall();
    return stopped;
}

void TBusService::BookTime(const QString &title, qlonglong seconds)
{
    if (!Refuse(::BookTime(*m_document.WorkTime(), title, seconds)))
        TimersChangedByCall();
}

TBusAlarms TBusService::ListAlarms()
{
    const std::vector<TRemoteAlarm> alarms = ::ListAlarms(
        *m_document.Alarm(), m_ringing ? m_ringing->Ringing() : std::vector<IXMLAlarmInfoType>{});
    return TBusAlarms(alarms.begin(), alarms.end());
}

void TBusService::AddAlarm(const QString &time, const QString &title, const QString &repeat,
                           const QString &sound)
{
    if (!Refuse(::AddAlarm(*m_document.Alarm(), {time, title, repeat, sound}, m_defaultSound)))
        AlarmsChangedByCall();
}

void TBusService::SetAlarmEnabled(const QString &title, bool enabled)
{
    if (!Refuse(SetAlarmEnabledByTitle(*m_document.Alarm(), title, enabled)))
        AlarmsChangedByCall();
}

void TBusService::DeleteAlarm(const QString &title)
{
    if (!Refuse(DeleteAlarmByTitle(*m_document.Alarm(), title)))
        AlarmsChangedByCall();
}

// EndRinging gives either the titles or a refusal. The empty list returned after a refusal matters
// only to a caller inside the program, since a bus client gets the error instead.
QStringList TBusService::EndRingingByCall(bool snooze)
{
    const std::variant<QStringList, TRemoteRefusal> ended = EndRinging(m_ringing, snooze);
    if (const auto *refusal = std::get_if<TRemoteRefusal>(&ended)) {
        Refuse(*refusal);
        return {};
    }
    AlarmsChangedByCall();
    return std::get<QStringList>(ended);
}

QStringList TBusService::Snooze()
{
    return EndRingingByCall(true);
}

QStringList TBusService::Dismiss()
{
    return EndRingingByCall(false);
}

QString TBusService::Status()
{
    TLocalTimes times;
    const TRemoteStatus status = ReadStatus(m_document, RingingTitles());
    return QString::fromUtf8(
        QJsonDocument(StatusToJson(status, times)).toJson(QJsonDocument::Compact));
}

QStringList TBusService::RingingTitles() const
{
    QStringList titles;
    if (m_ringing)
        for (const IXMLAlarmInfoType &alarm : m_ringing->Ringing())
            titles << alarm->Title();
    return titles;
}

// Takes the picture that CheckChanges compares. It keeps the project element beside the copied
// values, because the element is what identifies a timer from one look to the next.
std::vector<TBusService::TSeenTimer> TBusService::SeeTimers()
{
    std::vector<TSeenTimer> seen;
    for (const IXMLProjectType &project : m_document.WorkTime()->Items()) {
        const TProjectRecord r = ReadProject(*project);
        seen.push_back({project, r.Title, r.Running(), r.TimeWorked});
    }
    return seen;
}

QString TBusService::Signature(const std::vector<TSeenTimer> &timers, const QStringList &ringing)
{
    // Timers: their titles, kinds and states, and their totals without the
    // running session's seconds; alarms: titles, on or off, next moments.
    QString text;
    for (const TSeenTimer &t : timers) {
        // Read again from the element, because the picture does not hold the automatic flag and
        // the total.
        const TProjectRecord r = ReadProject(*t.Project);
        // Taking off the running session holds the figure still while the timer counts: 3700 in
        // total with 100 in the session gives 3600, and a second later 3701 less 101 gives 3600
        // again. Booked time still alters it. The control characters keep neighbouring fields,
        // entries and sections from running together.
        text += r.Title + QLatin1Char('\x1f') + QString::number(int(r.Automatic())) +
                QString::number(int(r.Running())) +
                QString::number(r.TimeNow - (r.Running() ? r.TimeWorked : 0)) + QLatin1Char('\x1e');
    }
    text += QLatin1Char('\x1d');
    const TDateTime now = Clock().Now();
    for (const IXMLAlarmInfoType &alarm : m_document.Alarm()->Items()) {
        const std::optional<TDateTime> next = NextAlarmMoment(*alarm, now);
        text += alarm->Title() + QLatin1Char('\x1f') +
                QString::number(next ? DateTimeToMSecs(*next) : -1) + QLatin1Char('\x1e');
    }
    text += QLatin1Char('\x1d') + ringing.join(QLatin1Char('\x1e'));
    return text;
}

// Cheap enough in signals to be called after every tick: as long as the signature stays equal,
// nothing is sent and the remembered picture is left alone.
void TBusService::CheckChanges()
{
    const std::vector<TSeenTimer> timers = SeeTimers();
    const QStringList ringing = RingingTitles();
    const QString signature = Signature(timers, ringing);
    if (signature == m_seenSignature)
        return;
    // Started and stopped timers, by element: two timers may share a title.
    for (const TSeenTimer &now : timers) {
        // A timer not seen before counts as stopped, so a new one that already runs is announced
        // as started. A deleted timer is not visited by this loop and shows only through Changed.
        const auto before =
            std::find_if(m_seenTimers.begin(), m_seenTimers.end(),
                         [&](const TSeenTimer &s) { return s.Project == now.Project; });
        const bool wasRunning = before != m_seenTimers.end() && before->Running;
        if (now.Running && !wasRunning)
            Q_EMIT TimerStarted(now.Title);
        else if (!now.Running && wasRunning)
            Q_EMIT TimerStopped(now.Title, now.SessionSeconds > 0 ? now.SessionSeconds
                                                                  : before->SessionSeconds);
    }
    // The two lists are compared in both directions: going from A and B to B and C sends
    // AlarmRinging for C and then AlarmEnded for A.
    for (const QString &title : ringing)
        if (!m_seenRinging.contains(title))
            Q_EMIT AlarmRinging(title);
    for (const QString &title : m_seenRinging)
        if (!ringing.contains(title))
            Q_EMIT AlarmEnded(title);
    m_seenTimers = timers;
    m_seenRinging = ringing;
    m_seenSignature = signature;
    // Comes last, with the new picture already stored, so a receiver that leads back into
    // CheckChanges finds an equal signature unless something has changed again.
    Q_EMIT Changed();
}
