#pragma once

// This computer's finished work sessions as calendar events for a CalDAV
// calendar, and what was last published there: the calendar is told only of
// what changed since.

#include "config/ConfigU.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

/// One session as one calendar object resource.
struct TCalendarEvent {
    QString Resource; ///< its name in the calendar collection: "<session id>.ics"
    QByteArray Ics;   ///< a VCALENDAR holding one VEVENT
    QByteArray Hash;  ///< of what the event tells; also in the event as X-BRISKEN-HASH
};

/// Every finished session of every timer that has an id (see EnsureRecordIds),
/// as events recorded on `computer`: the timer's title as summary, start and
/// end in UTC, a UID made of the session's id, so an edit updates the event.
std::vector<TCalendarEvent> SessionEvents(TXMLWorkTimeType &workTime, const QString &computer);

/// The X-BRISKEN-HASH of an event as a calendar gives it back; empty when it
/// has none (an event that is not Brisken's).
QByteArray HashInEvent(const QByteArray &ics);

/// What a calendar holds of ours: by resource, the ETag it gave and the hash
/// of the event sent.
struct TPublishedEvent {
    QByteArray ETag;
    QByteArray Hash;
};
struct TPublishedState {
    QString Url;
    std::map<QString, TPublishedEvent> Events;
};

/// The state kept in `path` for the calendar `url`; empty when the file is
/// missing, damaged or about another calendar (then everything is sent again,
/// which the calendar's ETags make harmless).
TPublishedState ReadPublishedState(const QString &path, const QString &url);
/// Writes the state atomically; raises EBriskenError.
void WritePublishedState(const QString &path, const TPublishedState &state);
