#include "alarms/AlarmListU.h"

#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "config/FieldReaderU.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAlarms, "brisken.alarms", QtWarningMsg)

TAlarmList::TAlarmList(TXMLConfigType &document, const TDataPaths &paths, TStatusMessage &status,
                       TSoundPlayer &player, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_paths(paths)
    , m_status(status)
    , m_player(player)
{
    connect(&m_player, &TSoundPlayer::SoundFailed, this,
            [this](const QString &path, const QString &) { OnSoundFailed(path); });
}

QString TAlarmList::FallbackSound() const
{
    return m_paths.AssetsDir + QStringLiteral("Sound/Alarm.wav");
}

void TAlarmList::Activate(const IXMLAlarmInfoType &alarm, TDateTime occasion)
{
    if (!alarm || IsRinging(alarm))
        return;
    auto entry = std::make_unique<TAlarmShown>();
    entry->Alarm = alarm;
    entry->Occasion = occasion;
    TAlarmShown &shown = *entry;
    m_entries.push_back(std::move(entry));

    // The note comes first so that a sound failure told at once stays visible.
    m_status.Show(QCoreApplication::translate("TAlarmList", "Alarm activated..."));
    // A sound that cannot be played gives way to the delivered alarm sound,
    // and the window repeats what it rang with: its own sound, never whatever
    // the shared player opened last (a clock tick would take the alarm's place).
    // A file that turns out not to decode switches the window over when the
    // player reports it (OnSoundFailed), so it is tried once per ringing.
    const QString own = ResolveSoundPath(m_paths, alarm->Sound());
    const QFileInfo ownFile(own);
    shown.Sound = IsPlayableSoundPath(own) && ownFile.isFile() && ownFile.isReadable()
                      ? own
                      : FallbackSound();
    m_player.PlaySoundFile(own, TSoundPlayer::TRequest::Alarm, FallbackSound());
    if (m_factory) {
        const IXMLAlarmInfoType key = alarm;
        shown.Form = m_factory(alarm, [this, key](bool snoozed) {
            if (snoozed)
                Snooze(key);
            else
                Stop(key);
        });
        if (shown.Form)
            shown.Form->ShowRinging(alarm->Title(), shown.Sound);
    }
    Q_EMIT Activated(alarm);
}

void TAlarmList::OnSoundFailed(const QString &path)
{
    for (const std::unique_ptr<TAlarmShown> &shown : m_entries) {
        if (shown->Sound != path)
            continue;
        // The delivered sound stands in; when even that fails, nothing is left to try.
        shown->Sound = path == FallbackSound() ? QString() : FallbackSound();
        if (shown->Form)
            shown->Form->SetSound(shown->Sound);
    }
}

void TAlarmList::ForgetPast(TDateTime now)
{
    bool dropped = false;
    for (const IXMLAlarmInfoType &alarm : m_document.Alarm()->Items()) {
        const std::optional<TDateTime> snoozed = ReadSnoozedUntil(*alarm);
        if (snoozed && now - *snoozed >= AlarmTolerance && !IsRinging(alarm)) {
            SetSnoozedUntil(*alarm, std::nullopt);
            dropped = true;
        }
    }
    if (dropped)
        Q_EMIT AlarmsChanged();
}

int TAlarmList::IndexOf(const IXMLAlarmInfoType &alarm) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->Alarm == alarm)
            return static_cast<int>(i);
    return -1;
}

std::vector<IXMLAlarmInfoType> TAlarmList::Ringing() const
{
    std::vector<IXMLAlarmInfoType> alarms;
    for (const std::unique_ptr<TAlarmShown> &shown : m_entries)
        alarms.push_back(shown->Alarm);
    return alarms;
}

TAlarmShown *TAlarmList::Find(const IXMLAlarmInfoType &alarm)
{
    const int i = IndexOf(alarm);
    return i < 0 ? nullptr : m_entries[static_cast<size_t>(i)].get();
}

void TAlarmList::Snooze(const IXMLAlarmInfoType &alarm)
{
    if (TAlarmShown *shown = Find(alarm)) {
        ++shown->SnoozeCount;
        Finish(alarm, false);
    }
}

void TAlarmList::Stop(const IXMLAlarmInfoType &alarm)
{
    Finish(alarm, true);
}

void TAlarmList::Finish(const IXMLAlarmInfoType &alarm, bool stop)
{
    const int index = IndexOf(alarm);
    if (index < 0)
        return;
    const int snoozes = m_entries[static_cast<size_t>(index)]->SnoozeCount;
    const TDateTime occasion = m_entries[static_cast<size_t>(index)]->Occasion;
    // Out of the list before the window goes, so nothing sees a half-gone entry.
    std::unique_ptr<TAlarmShown> entry = std::move(m_entries[static_cast<size_t>(index)]);
    m_entries.erase(m_entries.begin() + index);
    entry.reset();

    const IXMLAlarmType alarms = m_document.Alarm();
    std::optional<std::pair<QString, TDateTime>> removed;
    if (alarms->IndexOf(alarm) != -1) {
        // Edited into something unreadable while it rang: what cannot be read stays as it is.
        TFieldReader read;
        const std::optional<TAlarmKind> kind = ReadAlarmKind(*alarm, read);
        if (kind && *kind != TAlarmKind::Once) {
            // A recurring alarm keeps its time of day: the snooze waits beside
            // it and ends with the ringing it brings.
            SetSnoozedUntil(
                *alarm, snoozes > 0 ? std::optional<TDateTime>(occasion + snoozes * SnoozeInterval)
                                    : std::nullopt);
        } else if (const std::optional<TDateTime> time = ReadAlarmTime(*alarm, read)) {
            // A missed alarm rung late rings for the moment it rang: its snooze counts from there.
            const TDateTime moved =
                (snoozes > 0 ? std::max(*time, occasion) : *time) + snoozes * SnoozeInterval;
            alarm->SetTime(moved);
            // The moved time is the snooze: marked, so that the list says
            // "snoozed until" rather than silently showing another time.
            SetSnoozedUntil(*alarm, snoozes > 0 ? std::optional<TDateTime>(moved) : std::nullopt);
            if (stop && kind == TAlarmKind::Once) {
                removed = {alarm->Title(), *time};
                alarms->Remove(alarm);
            }
        }
        if (!read.Ok())
            qCDebug(lcAlarms) << "outcome not applied:" << read.FirstError();
    }
    Q_EMIT Finished(alarm);
    Q_EMIT AlarmsChanged();
    if (removed)
        Q_EMIT OneTimeAlarmRemoved(removed->first, removed->second);
}

std::vector<TMissedAlarm> CheckAlarms(TXMLConfigType &document, TAlarmList &ringing)
{
    const qint64 nowUtc = Clock().UtcMSecs();
    // Due up to a second ahead, so the tick that shows the second before it rings.
    const qint64 untilUtc = nowUtc + AlarmToleranceMs - 1;
    // A document without the mark of the checks catches up only the moments
    // just gone: nothing says what was seen before.
    qint64 fromUtc =
        ringing.CheckedUntil().value_or(ReadAlarmsCheckedUntil(document).value_or(nowUtc - 2000));
    // A clock set back keeps the mark, so the repeated time rings nothing
    // twice; a mark further ahead than any correction was made by a clock
    // that was plainly wrong, and would silence the alarms until then.
    if (fromUtc - nowUtc > MaxClockSetBackMs)
        fromUtc = nowUtc - 2000;
    std::vector<TMissedAlarm> missed;
    if (untilUtc > fromUtc) {
        const TDateTime from = Clock().LocalTimeOf(fromUtc);
        const TDateTime until = Clock().LocalTimeOf(untilUtc);
        const TDateTime now = Clock().LocalTimeOf(nowUtc);
        // Lateness in real time: an occasion in an hour that the spring
        // change skipped is not an hour late.
        const TDateTime ringsFrom = Clock().LocalTimeOf(nowUtc - MissedRingLimitMs);
        // One pass over the alarms as they are now; ringing does not wait, so
        // the list cannot change under this loop.
        const IXMLAlarmType list = document.Alarm();
        for (const IXMLAlarmInfoType &alarm : list->Items()) {
            const std::optional<TDateTime> occasion = LastOccasionBetween(*alarm, from, until);
            if (!occasion)
                continue;
            if (*occasion > ringsFrom) {
                // On time it rings for its occasion; late, for now, so that a
                // Snooze waits five minutes from the ringing.
                ringing.Activate(alarm, now - *occasion <= 2 * AlarmTolerance ? *occasion : now);
                continue;
            }
            // Its snooze went by unrung with the occasion it belonged to.
            SetSnoozedUntil(*alarm, std::nullopt);
            SetMissedAt(*alarm, *occasion);
            missed.push_back({alarm, *occasion});
        }
        fromUtc = untilUtc;
    }
    ringing.SetCheckedUntil(fromUtc);
    ringing.ForgetPast(Clock().LocalTimeOf(nowUtc));
    AdvanceAlarmsCheckedUntil(document, fromUtc);
    return missed;
}

qint64 MsUntilAlarmsCheck(TXMLConfigType &document, TAlarmList &ringing)
{
    const qint64 nowUtc = Clock().UtcMSecs();
    const TDateTime now = Clock().LocalTimeOf(nowUtc);
    const IXMLAlarmType list = document.Alarm();
    if (const std::optional<qint64> checked = ringing.CheckedUntil();
        checked && *checked < nowUtc) {
        const TDateTime from = Clock().LocalTimeOf(*checked);
        for (const IXMLAlarmInfoType &alarm : list->Items())
            if (LastOccasionBetween(*alarm, from, now))
                return 0;
        ringing.SetCheckedUntil(nowUtc);
    }
    return MsUntilNextAlarm(*list, now);
}
