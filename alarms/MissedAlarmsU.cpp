/*
 * Finds the occasions on which an alarm should have rung within a span of local time, and keeps
 * two notes in the document: the missed occasion on an alarm, and on the alarm list the UTC moment
 * up to which alarms were checked. AdvanceAlarmsCheckedUntil joins the two: it moves the stored
 * moment on only if no alarm had an occasion in between. Absent or unreadable notes are read as
 * none.
 */
#include "alarms/MissedAlarmsU.h"

#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "config/FieldReaderU.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *MissedAtElement = "MissedAt";
constexpr const char *CheckedUntilAttribute = "checkedUntil";

// The start is excluded and the end included, so of two spans that meet at a moment only the
// earlier one counts it.
bool Between(TDateTime moment, TDateTime from, TDateTime to)
{
    return moment > from && moment <= to;
}

} // namespace

std::optional<TDateTime> LastOccasionBetween(TXMLAlarmInfoType &alarm, TDateTime from, TDateTime to)
{
    // An empty or reversed span holds no occasion.
    if (!(from < to) || !AlarmEnabled(alarm))
        return std::nullopt;
    std::optional<TDateTime> last;
    if (const std::optional<TDateTime> snoozed = ReadSnoozedUntil(alarm);
        snoozed && Between(*snoozed, from, to))
        last = snoozed;
    TFieldReader read;
    const std::optional<TAlarmKind> kind = ReadAlarmKind(alarm, read);
    const std::optional<TDateTime> time = ReadAlarmTime(alarm, read);
    // An alarm with unreadable values can still have been snoozed into the span, so that moment is
    // returned.
    if (!kind || !time || !std::isfinite(*time))
        return last;
    const auto later = [&last](TDateTime moment) {
        if (!last || moment > *last)
            last = moment;
    };
    if (*kind == TAlarmKind::Once) {
        if (Between(*time, from, to))
            later(*time);
        return last;
    }
    // Backwards from the last day: within a week every ticked weekday comes
    // once. The days are read only when the time of day falls in the span at
    // all, which the tick's second seldom holds.
    const TDateTime timeOfDay = *time - std::floor(*time);
    // Eight days, not seven, because the last day's occasion may lie after the end. With to at
    // 100.5 and an alarm at 0.75, day 100 gives 100.75, too late, while day 93, the same weekday,
    // gives 93.75.
    const TDateTime firstDay = std::max(std::floor(from), std::floor(to) - 7);
    std::optional<TWeekdays> days;
    for (TDateTime day = std::floor(to); day >= firstDay; day -= 1) {
        const TDateTime occasion = day + timeOfDay;
        if (!Between(occasion, from, to))
            continue;
        if (!days) {
            days = ReadAlarmDays(alarm, read);
            if (!read.Ok())
                return last;
        }
        // WeekdayOf counts from 1, the array from 0. Going backwards, the first hit is the latest,
        // so the search ends there.
        if ((*days)[static_cast<size_t>(WeekdayOf(day) - 1)]) {
            later(occasion);
            break;
        }
    }
    return last;
}

std::optional<TDateTime> ReadMissedAt(const TXMLAlarmInfoType &alarm)
{
    // Looked up without the binding's read, which would add the element when missing.
    const pugi::xml_node node = alarm.DOMNode().child(MissedAtElement);
    TDateTime moment = 0;
    if (!node || !TryTextToDateTime(QString::fromUtf8(node.text().get()), moment))
        return std::nullopt;
    return moment;
}

// Without an occasion the element is removed; otherwise an existing one is reused, so repeated
// calls do not pile up elements.
void SetMissedAt(TXMLAlarmInfoType &alarm, std::optional<TDateTime> occasion)
{
    pugi::xml_node element = alarm.DOMNode();
    pugi::xml_node node = element.child(MissedAtElement);
    if (!occasion) {
        if (node)
            element.remove_child(node);
        return;
    }
    if (!node)
        node = element.append_child(MissedAtElement);
    node.text().set(DateTimeToText(*occasion).toUtf8().constData());
}

std::optional<qint64> ReadAlarmsCheckedUntil(TXMLConfigType &document)
{
    const IXMLAlarmType alarms = document.Alarm();
    const pugi::xml_attribute a = alarms->DOMNode().attribute(CheckedUntilAttribute);
    if (!a)
        return std::nullopt;
    bool ok = false;
    const qint64 ms = QString::fromUtf8(a.value()).toLongLong(&ok);
    // Text that is not wholly a number counts as never checked.
    return ok ? std::optional<qint64>(ms) : std::nullopt;
}

void SetAlarmsCheckedUntil(TXMLConfigType &document, qint64 utcMs)
{
    const IXMLAlarmType alarms = document.Alarm();
    pugi::xml_node node = alarms->DOMNode();
    pugi::xml_attribute a = node.attribute(CheckedUntilAttribute);
    if (!a)
        a = node.append_attribute(CheckedUntilAttribute);
    a.set_value(static_cast<long long>(utcMs));
}

void AdvanceAlarmsCheckedUntil(TXMLConfigType &document, qint64 utcMs)
{
    const std::optional<qint64> checked = ReadAlarmsCheckedUntil(document);
    // With nothing stored, or a stored moment ahead of utcMs, as after the clock was set back,
    // there is no span to search and the moment is simply written.
    if (checked && *checked <= utcMs) {
        // Alarm times are local, so both ends are converted before comparing.
        const TDateTime from = Clock().LocalTimeOf(*checked);
        const TDateTime to = Clock().LocalTimeOf(utcMs);
        const IXMLAlarmType list = document.Alarm();
        const auto alarms = list->Items();
        if (std::none_of(alarms.begin(), alarms.end(), [&](const IXMLAlarmInfoType &alarm) {
                return LastOccasionBetween(*alarm, from, to).has_value();
            }))
            return;
    }
    SetAlarmsCheckedUntil(document, utcMs);
}

QString MissedAlarmText(const QString &title, TDateTime occasion)
{
    // A free function has no tr of its own, so the context is named here. One arg call for both
    // values leaves a "%2" inside the title as it is.
    return QCoreApplication::translate("TMissedAlarms", "Missed alarm: %1 (at %2)")
        .arg(title, AlarmTimeText(occasion));
}

QString MissedTitleText(const QString &title, TDateTime occasion)
{
    return QCoreApplication::translate("TMissedAlarms", "%1 (missed at %2)")
        .arg(title, AlarmTimeText(occasion));
}
