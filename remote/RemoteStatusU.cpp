/*
 * Takes a snapshot of the document at one instant and turns it into JSON. ReadStatus collects the
 * running timers and the earliest coming alarm, while the ringing titles and the program flag are
 * copied from the caller. StatusToJson then only formats that snapshot, converting moments to
 * local time.
 */
#include "remote/RemoteStatusU.h"

#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "worktimer/ProjectRecordU.h"

#include <QJsonArray>

TRemoteStatus ReadStatus(TXMLConfigType &document, const QStringList &ringing, bool programRunning)
{
    TRemoteStatus status;
    status.ProgramRunning = programRunning;
    status.Ringing = ringing;
    // The single clock reading for the whole status; the local time used for the alarms below is
    // derived from it.
    const qint64 nowUtc = Clock().UtcMSecs();
    for (const IXMLProjectType &project : document.WorkTime()->Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (r.Running())
            status.Running.push_back(
                {r.Title, r.TimeWorked, r.TimeNow, nowUtc - qint64(r.TimeWorked) * 1000});
    }
    const TDateTime now = Clock().LocalTimeOf(nowUtc);
    for (const IXMLAlarmInfoType &alarm : document.Alarm()->Items()) {
        const std::optional<TDateTime> next = NextAlarmMoment(*alarm, now);
        // The strict comparison keeps the first alarm in document order when two are due at the
        // same moment. Alarms without a next moment are passed over.
        if (next && (!status.NextAlarm || *next < status.NextAlarm->At))
            status.NextAlarm = TStatusAlarm{alarm->Title(), *next};
    }
    return status;
}

QJsonObject StatusToJson(const TRemoteStatus &status, TLocalTimes &times)
{
    QJsonArray running;
    for (const TStatusTimer &t : status.Running)
        running.append(QJsonObject{
            {QStringLiteral("title"), t.Title},
            {QStringLiteral("session_seconds"), t.SessionSeconds},
            {QStringLiteral("total_seconds"), t.TotalSeconds},
            {QStringLiteral("started"), times.Iso(Clock().LocalTimeOf(t.StartedUtcMs))}});
    QJsonArray ringing;
    for (const QString &title : status.Ringing)
        ringing.append(QJsonObject{{QStringLiteral("title"), title}});
    // A default QJsonValue is null, so "next_alarm" stays in the object as null when no alarm is
    // due.
    QJsonValue next;
    if (status.NextAlarm)
        next = QJsonObject{{QStringLiteral("title"), status.NextAlarm->Title},
                           {QStringLiteral("at"), times.Iso(status.NextAlarm->At)}};
    return QJsonObject{{QStringLiteral("program_running"), status.ProgramRunning},
                       {QStringLiteral("running"), running},
                       {QStringLiteral("ringing"), ringing},
                       {QStringLiteral("next_alarm"), next}};
}
