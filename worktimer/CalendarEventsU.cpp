/*
 * Turns the recorded work sessions of an XML document into iCalendar events and keeps a JSON file
 * of what a calendar last held of them. SessionEvents gives each event a resource name made from
 * the session's id and a hash of what it tells. That hash travels inside the event, where
 * HashInEvent finds it again in a copy fetched from the calendar, and is also kept in the state
 * file. ReadPublishedState reads what WritePublishedState wrote, so their JSON key names must
 * change together.
 */
#include "worktimer/CalendarEventsU.h"

#include "base/AtomicFileU.h"
#include "base/LocalTimesU.h"
#include "config/DateTimeU.h"
#include "worktimer/WorkExportU.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

std::vector<TCalendarEvent> SessionEvents(TXMLWorkTimeType &workTime, const QString &computer)
{
    std::vector<TCalendarEvent> events;
    TLocalTimes times;
    for (pugi::xml_node project : workTime.DOMNode().children("Project")) {
        const QString title = QString::fromUtf8(project.child("Title").text().get());
        for (pugi::xml_node session : project.child("WorkSessions").children("ASession")) {
            const QString id = QString::fromLatin1(session.attribute("id").value());
            TDateTime started = 0, finished = 0;
            // A session without an id or with a time that cannot be read is left out, as is one
            // that ends before it starts. Equal times pass and give an event of zero length.
            if (id.isEmpty() ||
                !TryTextToDateTime(QString::fromUtf8(session.child("Started").text().get()),
                                   started) ||
                !TryTextToDateTime(QString::fromUtf8(session.child("Finished").text().get()),
                                   finished) ||
                finished < started)
                continue;
            const QString start = times.UtcBasic(started);
            const QString end = times.UtcBasic(finished);
            TCalendarEvent event;
            event.Resource = id + QStringLiteral(".ics");
            // The id is not hashed, since hashes are compared only between events of the same
            // resource. Moving an end from 10:00 to 10:05 gives another hash and so a new Put. 20
            // hex digits keep 80 bits of the SHA-1.
            event.Hash =
                QCryptographicHash::hash((title + QLatin1Char('\n') + start + QLatin1Char('\n') +
                                          end + QLatin1Char('\n') + computer)
                                             .toUtf8(),
                                         QCryptographicHash::Sha1)
                    .toHex()
                    .left(20);
            QByteArray &out = event.Ics;
            AppendIcsLine(out, QStringLiteral("BEGIN:VCALENDAR"));
            AppendIcsLine(out, QStringLiteral("VERSION:2.0"));
            AppendIcsLine(out, QStringLiteral("PRODID:-//Brisken//Work sessions//EN"));
            AppendIcsLine(out, QStringLiteral("BEGIN:VEVENT"));
            AppendIcsLine(out, QStringLiteral("UID:%1@brisken").arg(id));
            // The end, not the moment of sending: the same session gives the
            // same event, whenever and from wherever it is sent.
            AppendIcsLine(out, QStringLiteral("DTSTAMP:") + end);
            AppendIcsLine(out, QStringLiteral("DTSTART:") + start);
            AppendIcsLine(out, QStringLiteral("DTEND:") + end);
            AppendIcsLine(out, QStringLiteral("SUMMARY:") + IcsText(title));
            AppendIcsLine(out,
                          QStringLiteral("DESCRIPTION:") +
                              IcsText(QStringLiteral("Recorded by Brisken on %1").arg(computer)));
            AppendIcsLine(out, QStringLiteral("TRANSP:OPAQUE"));
            AppendIcsLine(out, QStringLiteral("X-BRISKEN-HASH:") + QString::fromLatin1(event.Hash));
            AppendIcsLine(out, QStringLiteral("END:VEVENT"));
            AppendIcsLine(out, QStringLiteral("END:VCALENDAR"));
            events.push_back(std::move(event));
        }
    }
    return events;
}

QByteArray HashInEvent(const QByteArray &ics)
{
    static const QByteArray key = "X-BRISKEN-HASH:";
    // iCalendar lines end in CRLF, so the split leaves a '\r' that would spoil the comparison if
    // trimmed() did not remove it. The line has 15 + 20 = 35 characters, under the 75 octets where
    // iCalendar folds lines, so it is found in one piece.
    for (QByteArray line : ics.split('\n')) {
        line = line.trimmed();
        if (line.startsWith(key))
            return line.mid(key.size());
    }
    return {};
}

TPublishedState ReadPublishedState(const QString &path, const QString &url)
{
    TPublishedState state;
    state.Url = url;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    // Damaged JSON gives an empty object, whose url reads as an empty text and so differs from the
    // address asked for.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("url")).toString() != url)
        return state;
    const QJsonObject events = root.value(QStringLiteral("events")).toObject();
    for (auto it = events.begin(); it != events.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        state.Events[it.key()] = {e.value(QStringLiteral("etag")).toString().toUtf8(),
                                  e.value(QStringLiteral("hash")).toString().toUtf8()};
    }
    return state;
}

void WritePublishedState(const QString &path, const TPublishedState &state)
{
    QJsonObject events;
    for (const auto &[resource, e] : state.Events)
        events.insert(resource, QJsonObject{{QStringLiteral("etag"), QString::fromUtf8(e.ETag)},
                                            {QStringLiteral("hash"), QString::fromUtf8(e.Hash)}});
    // The url is stored beside the events because ETags mean nothing to another calendar.
    WriteFileAtomically(path, QJsonDocument(QJsonObject{{QStringLiteral("url"), state.Url},
                                                        {QStringLiteral("events"), events}})
                                  .toJson(QJsonDocument::Compact));
}
