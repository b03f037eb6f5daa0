#pragma once

#include "config/ConfigU.h"

#include <QString>

#include <array>
#include <optional>

class TFieldReader;

/// The seven weekday flags in document order: Sunday first, Saturday last.
using TWeekdays = std::array<bool, 7>;

/// How an alarm recurs (`Occurence/Kind`). A hand-edited document may hold
/// another number: it is kept as it is, and such an alarm recurs by its days.
enum class TAlarmKind { Once = 0, EveryDay = 1, Workdays = 2, Weekend = 3, Custom = 4 };

/// The five kinds the dialog offers, in the order of the stored numbers.
inline constexpr std::array<TAlarmKind, 5> AlarmKinds{TAlarmKind::Once, TAlarmKind::EveryDay,
                                                      TAlarmKind::Workdays, TAlarmKind::Weekend,
                                                      TAlarmKind::Custom};

/// One alarm of the document. Each window treats an unreadable moment or kind
/// in its own way (the list shows nothing, the dialog proposes a value, the
/// check skips the alarm), so those two are empty when they cannot be read.
struct TAlarmRecord {
    QString Title;
    std::optional<TDateTime> Time;
    QString Sound;
    std::optional<TAlarmKind> Kind;
    /// No day ticked when any of the seven flags cannot be read.
    TWeekdays Days{};
};

/// Reads every field; never raises. The first failure's message goes to `firstError`.
TAlarmRecord ReadAlarm(TXMLAlarmInfoType &alarm, QString *firstError = nullptr);

/// The single fields, for the check that runs every second and reads only
/// what it needs. A failure is kept in `read`.
std::optional<TDateTime> ReadAlarmTime(TXMLAlarmInfoType &alarm, TFieldReader &read);
std::optional<TAlarmKind> ReadAlarmKind(TXMLAlarmInfoType &alarm, TFieldReader &read);
TWeekdays ReadAlarmDays(TXMLAlarmInfoType &alarm, TFieldReader &read);

void SetAlarmDays(TXMLAlarmInfoType &alarm, const TWeekdays &days);

/// The moment a snoozed recurring alarm rings again (its `SnoozedUntil`
/// element), none when it is not snoozed or the moment cannot be read. The
/// element is there only while a snooze waits, so the stored time of day
/// never moves and readers that do not know the element lose nothing.
std::optional<TDateTime> ReadSnoozedUntil(const TXMLAlarmInfoType &alarm);
/// Sets the snoozed moment, or removes the element for none.
void SetSnoozedUntil(TXMLAlarmInfoType &alarm, std::optional<TDateTime> moment);

/// Whether the alarm is switched on. An alarm switched off keeps everything
/// but rings never; its `Disabled` element is there only while it is off, so
/// documents without the element read as before and a reader that does not
/// know it still sees the alarm.
bool AlarmEnabled(const TXMLAlarmInfoType &alarm);
void SetAlarmEnabled(TXMLAlarmInfoType &alarm, bool enabled);
