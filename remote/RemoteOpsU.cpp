/*
 * Finds a timer or alarm by title, checks the request and only then changes the document through
 * the timer and alarm helpers. FindTitled does the lookup for both kinds and returns either the
 * shared item or a refusal, which the operations hand on unchanged. Errors travel as values: an
 * empty TRemoteResult means done. ParseRepeat turns the recurrence text of a new alarm into a kind
 * and day flags, and RepeatText turns them back into text for ListAlarms. Apart from one compiled
 * pattern nothing is kept between calls, so the document passed in is the whole state.
 */
#include "remote/RemoteOpsU.h"

#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "base/SoundPlayerU.h"
#include "base/TitlesU.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

TRemoteRefusal Refusal(const char *name, const QString &message)
{
    return {QLatin1String(name), message};
}

// Short English day names, Sunday first as the document keeps the days.
constexpr std::array<const char *, 7> DayKeys{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Turns the text from TitleProblem into a refusal; an empty text means the title is acceptable.
std::optional<TRemoteRefusal> TitleRefusal(const QString &title)
{
    if (const QString problem = TitleProblem(title); !problem.isEmpty())
        return Refusal("InvalidTitle", problem);
    return std::nullopt;
}

// The one item of `items` titled `title`: none is unknown, two are ambiguous.
template <typename T>
std::variant<std::shared_ptr<T>, TRemoteRefusal>
FindTitled(const std::vector<std::shared_ptr<T>> &items, const QString &title,
           const char *unknownName, const QString &unknownMessage)
{
    // Checked before the search, so a malformed title is answered with InvalidTitle and not as an
    // unknown item.
    if (const std::optional<TRemoteRefusal> refusal = TitleRefusal(title))
        return *refusal;
    std::shared_ptr<T> found;
    int count = 0;
    // The walk goes on after a match because the ambiguity message needs the full count. `found`
    // then holds the last match, but it is returned only when the count is exactly one.
    for (const std::shared_ptr<T> &item : items)
        if (item->Title() == title) {
            found = item;
            ++count;
        }
    if (count == 0)
        return Refusal(unknownName, unknownMessage.arg(title));
    // translate() puts the count in for %n and picks the plural form; arg() then fills %1 with the
    // title.
    if (count > 1)
        return Refusal("AmbiguousTitle",
                       QCoreApplication::translate(
                           "Remote", "%n items are titled '%1': give them titles of their own.",
                           nullptr, count)
                           .arg(title));
    return found;
}

struct TRepeat {
    TAlarmKind Kind = TAlarmKind::Once;
    TWeekdays Days{};
};

// Reads a recurrence without regard to case or outer spaces; an empty text counts as "once".
// Anything that is neither a keyword nor a list of days gives nullopt, which AddAlarm turns into
// InvalidRepeat.
std::optional<TRepeat> ParseRepeat(const QString &text)
{
    const QString repeat = text.trimmed().toLower();
    // A single alarm still gets all the days of the EveryDay preset, not an empty set.
    if (repeat.isEmpty() || repeat == QLatin1String("once"))
        return TRepeat{TAlarmKind::Once, WeekdayPreset(TAlarmKind::EveryDay)};
    if (repeat == QLatin1String("daily"))
        return TRepeat{TAlarmKind::EveryDay, WeekdayPreset(TAlarmKind::EveryDay)};
    if (repeat == QLatin1String("workdays"))
        return TRepeat{TAlarmKind::Workdays, WeekdayPreset(TAlarmKind::Workdays)};
    if (repeat == QLatin1String("weekend"))
        return TRepeat{TAlarmKind::Weekend, WeekdayPreset(TAlarmKind::Weekend)};
    TRepeat custom{TAlarmKind::Custom, {}};
    // Only the first three letters select the day, so "Monday, wed" sets flags 1 and 3. A repeated
    // day sets the same flag again. One bad part, such as the empty one in "mon,,fri", rejects the
    // whole text.
    for (const QString &part : repeat.split(QLatin1Char(','))) {
        const QString day = part.trimmed().left(3);
        size_t i = 0;
        while (i < DayKeys.size() && day != QLatin1String(DayKeys[i]))
            ++i;
        if (i == DayKeys.size() || part.trimmed().size() < 3)
            return std::nullopt;
        custom.Days[i] = true;
    }
    return custom;
}

// A record without a kind reads as "once". Custom days come out in DayKeys order whatever order
// they were entered in: "fri,mon" is listed as "mon,fri".
QString RepeatText(const TAlarmRecord &record)
{
    switch (record.Kind.value_or(TAlarmKind::Once)) {
    case TAlarmKind::Once:
        return QStringLiteral("once");
    case TAlarmKind::EveryDay:
        return QStringLiteral("daily");
    case TAlarmKind::Workdays:
        return QStringLiteral("workdays");
    case TAlarmKind::Weekend:
        return QStringLiteral("weekend");
    case TAlarmKind::Custom:
        break;
    }
    QStringList days;
    for (size_t i = 0; i < DayKeys.size(); ++i)
        if (record.Days[i])
            days << QLatin1String(DayKeys[i]);
    return days.join(QLatin1Char(','));
}

} // namespace

std::variant<IXMLProjectType, TRemoteRefusal> FindTimer(TXMLWorkTimeType &workTime,
                                                        const QString &title)
{
    return FindTitled(workTime.Items(), title, "UnknownTimer",
                      QCoreApplication::translate("Remote", "There is no work timer titled '%1'."));
}

// Works out the state wanted and toggles only when it differs from the present one. `running` is
// written on success only; after a refusal it keeps the caller's value.
TRemoteResult ActOnTimer(TXMLWorkTimeType &workTime, const QString &title, TTimerAction action,
                         bool *running)
{
    const auto found = FindTimer(workTime, title);
    if (const auto *refusal = std::get_if<TRemoteRefusal>(&found))
        return *refusal;
    const IXMLProjectType &project = std::get<IXMLProjectType>(found);
    const TProjectRecord record = ReadProject(*project);
    if (record.Automatic())
        return Refusal(
            "AutomaticTimer",
            QCoreApplication::translate(
                "Remote", "'%1' is an automatic timer: it starts and stops with its programs.")
                .arg(title));
    // Toggle asks for the opposite of the present state, so it always passes the test below; Start
    // on a running timer gives true against true and leaves the session alone.
    const bool wanted = action == TTimerAction::Start  ? true
                        : action == TTimerAction::Stop ? false
                                                       : !record.Running();
    if (wanted != record.Running())
        ToggleProject(*project);
    if (running)
        *running = wanted;
    return std::nullopt;
}

QStringList StopManualTimers(TXMLWorkTimeType &workTime)
{
    QStringList stopped;
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord record = ReadProject(*project);
        // ToggleProject would start a stopped timer, so the running test is what makes this loop a
        // pure stop.
        if (record.Running() && !record.Automatic()) {
            ToggleProject(*project);
            stopped << record.Title;
        }
    }
    return stopped;
}

TRemoteResult BookTime(TXMLWorkTimeType &workTime, const QString &title, qint64 seconds)
{
    const auto found = FindTimer(workTime, title);
    if (const auto *refusal = std::get_if<TRemoteRefusal>(&found))
        return *refusal;
    const IXMLProjectType &project = std::get<IXMLProjectType>(found);
    // The title is looked up first, so a zero amount for an unknown timer is reported as
    // UnknownTimer.
    if (seconds == 0)
        return Refusal("InvalidAmount",
                       QCoreApplication::translate("Remote", "Nothing to book: the time is zero."));
    // Held in 64 bits so that the limits below are computed without overflow. The amount is
    // compared with the room left instead of being added first, since a huge `seconds` could
    // overflow the sum. With a total of 600, -600 is accepted and leaves zero, while -601 is
    // refused.
    const qint64 total = ReadProject(*project).TimeNow;
    // The counters are 32-bit in the file.
    if (seconds < -total || seconds > std::numeric_limits<int>::max() - total)
        return Refusal(
            "InvalidAmount",
            QCoreApplication::translate("Remote", "'%1' has %2 in all: that cannot change by %3.")
                .arg(title, FormatWorkTime(total),
                     seconds < 0 ? FormatWorkTime(seconds)
                                 : QLatin1Char('+') + FormatWorkTime(seconds)));
    SetProjectTotal(*project, total + seconds);
    return std::nullopt;
}

// All checks come before alarms.Add(), so a refused request leaves no half-filled alarm in the
// list. The title is not compared with those of existing alarms; when two share one, FindAlarm
// answers AmbiguousTitle.
TRemoteResult AddAlarm(TXMLAlarmType &alarms, const TNewAlarm &alarm, const QString &defaultSound)
{
    if (const std::optional<TRemoteRefusal> refusal = TitleRefusal(alarm.Title))
        return refusal;
    // The hour may have one digit but the minutes need two: "7:05" passes, "7:5" and "24:00" do
    // not. The two groups are therefore plain digits that toInt() can convert below.
    static const QRegularExpression timeOfDay(QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch time = timeOfDay.match(alarm.Time.trimmed());
    if (!time.hasMatch())
        return Refusal(
            "InvalidTime",
            QCoreApplication::translate(
                "Remote", "'%1' is no time of day: write it as HH:MM, from 00:00 to 23:59.")
                .arg(alarm.Time));
    const std::optional<TRepeat> repeat = ParseRepeat(alarm.Repeat);
    if (!repeat)
        return Refusal("InvalidRepeat",
                       QCoreApplication::translate(
                           "Remote",
                           "'%1' is no recurrence: once, daily, workdays, weekend, or days "
                           "such as mon,wed,fri.")
                           .arg(alarm.Repeat));
    const QString sound = alarm.Sound.isEmpty() ? defaultSound : alarm.Sound;
    // A relative path would depend on the program's working directory, so only absolute ones pass.
    // The default sound goes through the same tests as a given one.
    const QFileInfo soundFile(sound);
    if (!soundFile.isAbsolute() || !soundFile.isFile() || !soundFile.isReadable() ||
        !IsPlayableSoundPath(sound))
        return Refusal("InvalidSound",
                       QCoreApplication::translate(
                           "Remote",
                           "'%1' is no sound file that can be played: give the full path of a "
                           ".wav or .mp3 file.")
                           .arg(sound));
    // Its next moment at that time of day; a recurring alarm keeps the time of day only.
    const TDateTime now = Clock().Now();
    // TDateTime counts days, so floor() gives today's midnight. At 46204.5 (noon), "18:00" becomes
    // 46204.75, later today; "09:00" becomes 46204.375, which has passed and moves on to
    // 46205.375. A time equal to now also moves to tomorrow.
    TDateTime moment =
        std::floor(now) + time.captured(1).toInt() * OneHour + time.captured(2).toInt() * OneMinute;
    if (moment <= now)
        moment += 1;
    const IXMLAlarmInfoType added = alarms.Add();
    added->SetTitle(alarm.Title);
    added->SetTime(moment);
    added->SetSound(sound);
    // The kind and the day flags are stored separately, so both must be written from the same
    // parsed repeat.
    added->Occurence()->SetKind(static_cast<int>(repeat->Kind));
    SetAlarmDays(*added, repeat->Days);
    return std::nullopt;
}

std::variant<IXMLAlarmInfoType, TRemoteRefusal> FindAlarm(TXMLAlarmType &alarms,
                                                          const QString &title)
{
    return FindTitled(alarms.Items(), title, "UnknownAlarm",
                      QCoreApplication::translate("Remote", "There is no alarm titled '%1'."));
}

TRemoteResult SetAlarmEnabledByTitle(TXMLAlarmType &alarms, const QString &title, bool enabled)
{
    const auto found = FindAlarm(alarms, title);
    if (const auto *refusal = std::get_if<TRemoteRefusal>(&found))
        return *refusal;
    SetAlarmEnabled(*std::get<IXMLAlarmInfoType>(found), enabled);
    return std::nullopt;
}

TRemoteResult DeleteAlarmByTitle(TXMLAlarmType &alarms, const QString &title)
{
    const auto found = FindAlarm(alarms, title);
    if (const auto *refusal = std::get_if<TRemoteRefusal>(&found))
        return *refusal;
    // `found` shares ownership of the alarm, so the object stays alive while it is being removed
    // from the list.
    alarms.Remove(std::get<IXMLAlarmInfoType>(found));
    return std::nullopt;
}

std::variant<QStringList, TRemoteRefusal> EndRinging(TAlarmList *ringing, bool snooze)
{
    // The loop runs over a vector of its own, so it does not depend on how Snooze or Stop changes
    // the list of ringing alarms. A null `ringing` becomes an empty vector and gets the same
    // refusal as silence.
    const std::vector<IXMLAlarmInfoType> alarms =
        ringing ? ringing->Ringing() : std::vector<IXMLAlarmInfoType>{};
    if (alarms.empty())
        return Refusal("NothingRinging",
                       QCoreApplication::translate("Remote", "No alarm is ringing."));
    QStringList titles;
    for (const IXMLAlarmInfoType &alarm : alarms) {
        titles << alarm->Title();
        if (snooze)
            ringing->Snooze(alarm);
        else
            ringing->Stop(alarm);
    }
    return titles;
}

std::vector<TRemoteTimer> ListTimers(TXMLWorkTimeType &workTime)
{
    std::vector<TRemoteTimer> timers;
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        // The values follow the field order of TRemoteTimer: TimeWorked is the session's time and
        // TimeNow the total. Swapping them would still compile.
        timers.push_back({r.Title, r.Automatic(), r.Running(), r.TimeWorked, r.TimeNow});
    }
    return timers;
}

std::vector<TRemoteAlarm> ListAlarms(TXMLAlarmType &alarms,
                                     const std::vector<IXMLAlarmInfoType> &ringing)
{
    TLocalTimes times;
    // Taken once, so that the next moments of all alarms are reckoned from the same instant.
    const TDateTime now = Clock().Now();
    std::vector<TRemoteAlarm> list;
    for (const IXMLAlarmInfoType &alarm : alarms.Items()) {
        const std::optional<TDateTime> next = NextAlarmMoment(*alarm, now);
        // Ringing is decided by comparing pointers, not titles, so of two alarms with the same
        // title only the one that rings is marked. `ringing` must therefore hold the document's
        // own objects.
        list.push_back({alarm->Title(), RepeatText(ReadAlarm(*alarm)),
                        next ? times.Iso(*next) : QString(), AlarmEnabled(*alarm),
                        std::find(ringing.begin(), ringing.end(), alarm) != ringing.end()});
    }
    return list;
}
