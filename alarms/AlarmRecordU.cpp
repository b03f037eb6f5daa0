/*
 * Reads and writes one alarm element of the configuration document through its XML binding. The
 * field readers return empty values instead of raising and leave the failure in a TFieldReader,
 * and ReadAlarm passes one such reader through them to fill a whole record. The snooze and
 * switched-off states bypass the binding and work on the pugi node itself; their setters remove
 * the element again when the state ends.
 */
#include "alarms/AlarmRecordU.h"

#include "config/DateTimeU.h"
#include "config/FieldReaderU.h"

namespace {

constexpr const char *SnoozedUntilElement = "SnoozedUntil";
constexpr const char *DisabledElement = "Disabled";

using TDays = TXMLDaysType;
// Must stay in TWeekdays order, Sunday first: ReadAlarmDays uses one index for both the getter and
// the flag.
constexpr int (TDays::*DayGetters[7])() = {&TDays::Sunday,    &TDays::Monday,   &TDays::Tuesday,
                                           &TDays::Wednesday, &TDays::Thursday, &TDays::Friday,
                                           &TDays::Saturday};

} // namespace

TAlarmRecord ReadAlarm(TXMLAlarmInfoType &alarm, QString *firstError)
{
    TFieldReader read;
    TAlarmRecord r;
    // Title and Sound are taken straight from the binding, so only the moment, the kind and the
    // days can set firstError.
    r.Title = alarm.Title();
    r.Time = ReadAlarmTime(alarm, read);
    r.Sound = alarm.Sound();
    r.Kind = ReadAlarmKind(alarm, read);
    r.Days = ReadAlarmDays(alarm, read);
    // Left untouched when every read succeeds, so the caller's string should start out empty.
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return r;
}

std::optional<TDateTime> ReadAlarmTime(TXMLAlarmInfoType &alarm, TFieldReader &read)
{
    return read.ReadOptional(alarm, &TXMLAlarmInfoType::Time);
}

std::optional<TAlarmKind> ReadAlarmKind(TXMLAlarmInfoType &alarm, TFieldReader &read)
{
    const IXMLOccurenceType occurence = alarm.Occurence();
    const std::optional<int> kind = read.ReadOptional(*occurence, &TXMLOccurenceType::Kind);
    if (!kind)
        return std::nullopt;
    // The enum is stored as int, so a number such as 9 survives the cast and matches none of the
    // named kinds.
    return static_cast<TAlarmKind>(*kind);
}

TWeekdays ReadAlarmDays(TXMLAlarmInfoType &alarm, TFieldReader &read)
{
    const IXMLOccurenceType occurence = alarm.Occurence();
    const IXMLDaysType days = occurence->Days();
    TWeekdays flags{};
    for (size_t d = 0; d < flags.size(); ++d) {
        // All seven or none: a half-read week would ring on days nobody chose.
        TFieldReader day;
        // A reader of its own for each day, because `read` may already hold the failure of another
        // field and would then condemn a good flag.
        flags[d] = day.ReadFlag(*days, DayGetters[d], false);
        if (!day.Ok()) {
            read.Remember(day.FirstError());
            // Drops the days already read: a ticked Sunday followed by an unreadable Monday gives
            // seven false flags.
            return {};
        }
    }
    return flags;
}

void SetAlarmDays(TXMLAlarmInfoType &alarm, const TWeekdays &days)
{
    const IXMLOccurenceType occurence = alarm.Occurence();
    const IXMLDaysType d = occurence->Days();
    d->SetSunday(days[0] ? 1 : 0);
    d->SetMonday(days[1] ? 1 : 0);
    d->SetTuesday(days[2] ? 1 : 0);
    d->SetWednesday(days[3] ? 1 : 0);
    d->SetThursday(days[4] ? 1 : 0);
    d->SetFriday(days[5] ? 1 : 0);
    d->SetSaturday(days[6] ? 1 : 0);
}

std::optional<TDateTime> ReadSnoozedUntil(const TXMLAlarmInfoType &alarm)
{
    // Looked up without the binding's read, which would add the element when missing.
    const pugi::xml_node node = alarm.DOMNode().child(SnoozedUntilElement);
    TDateTime moment = 0;
    if (!node || !TryTextToDateTime(QString::fromUtf8(node.text().get()), moment))
        return std::nullopt;
    return moment;
}

void SetSnoozedUntil(TXMLAlarmInfoType &alarm, std::optional<TDateTime> moment)
{
    pugi::xml_node element = alarm.DOMNode();
    pugi::xml_node node = element.child(SnoozedUntilElement);
    if (!moment) {
        // No binding is ever made for this element, so it can go directly.
        if (node)
            element.remove_child(node);
        return;
    }
    // An element already there is reused, so snoozing again replaces the moment instead of adding
    // a second element.
    if (!node)
        node = element.append_child(SnoozedUntilElement);
    node.text().set(DateTimeToText(*moment).toUtf8().constData());
}

bool AlarmEnabled(const TXMLAlarmInfoType &alarm)
{
    // Looked up without the binding's read, which would add the element when missing.
    const pugi::xml_node node = alarm.DOMNode().child(DisabledElement);
    // Only a 0, with or without blanks around it, leaves the alarm on while the element exists; an
    // empty element or the text "false" switches it off.
    return !node || QByteArray(node.text().get()).trimmed() == "0";
}

void SetAlarmEnabled(TXMLAlarmInfoType &alarm, bool enabled)
{
    pugi::xml_node element = alarm.DOMNode();
    pugi::xml_node node = element.child(DisabledElement);
    if (enabled) {
        if (node)
            element.remove_child(node);
        return;
    }
    if (!node)
        node = element.append_child(DisabledElement);
    node.text().set("1");
}
