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

Q_LOGGING_CATEGORY(lcAlarms, "brisken.alarms", QtWarningMsg)

TAlarmList::TAlarmList(TXMLConfigType &document, const TDataPaths &paths, TStatusMessage &status,
                       TSoundPlayer &player, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_paths(paths)
    , m_status(status)
    , m_player(player)
{}

void TAlarmList::Activate(const IXMLAlarmInfoType &alarm)
{
    if (!alarm || IsRinging(alarm))
        return;
    auto entry = std::make_unique<TAlarmShown>();
    entry->Alarm = alarm;
    TAlarmShown &shown = *entry;
    m_entries.push_back(std::move(entry));

    // The note comes first so that a sound failure told at once stays visible.
    m_status.Show(QCoreApplication::translate("TAlarmList", "Alarm activated..."));
    // A sound that cannot be played gives way to the delivered alarm sound,
    // and the window repeats what it rang with: its own sound, never whatever
    // the shared player opened last (a clock tick would take the alarm's place).
    const QString own = ResolveSoundPath(m_paths, alarm->Sound());
    const QString fallback = m_paths.AssetsDir + QStringLiteral("Sound/Alarm.wav");
    const QFileInfo ownFile(own);
    const QString repeat =
        IsPlayableSoundPath(own) && ownFile.isFile() && ownFile.isReadable() ? own : fallback;
    m_player.PlaySoundFile(own, TSoundPlayer::TRequest::Always, fallback);
    if (m_factory) {
        const IXMLAlarmInfoType key = alarm;
        shown.Form = m_factory(alarm, [this, key](bool snoozed) {
            if (snoozed)
                Snooze(key);
            else
                Stop(key);
        });
        if (shown.Form)
            shown.Form->ShowRinging(alarm->Title(), repeat);
    }
    Q_EMIT Activated(alarm);
}

int TAlarmList::IndexOf(const IXMLAlarmInfoType &alarm) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->Alarm == alarm)
            return static_cast<int>(i);
    return -1;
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
    // Out of the list before the window goes, so nothing sees a half-gone entry.
    std::unique_ptr<TAlarmShown> entry = std::move(m_entries[static_cast<size_t>(index)]);
    m_entries.erase(m_entries.begin() + index);
    entry.reset();

    const IXMLAlarmType alarms = m_document.Alarm();
    if (alarms->IndexOf(alarm) != -1) {
        // Edited into something unreadable while it rang: what cannot be read stays as it is.
        TFieldReader read;
        if (const std::optional<TDateTime> time = ReadAlarmTime(*alarm, read)) {
            alarm->SetTime(*time + snoozes * SnoozeInterval);
            if (stop && ReadAlarmKind(*alarm, read) == TAlarmKind::Once)
                alarms->Remove(alarm);
        }
        if (!read.Ok())
            qCDebug(lcAlarms) << "outcome not applied:" << read.FirstError();
    }
    Q_EMIT AlarmsChanged();
}

void CheckAlarms(TXMLConfigType &document, TAlarmList &ringing)
{
    // One pass over the alarms as they are now; ringing does not wait, so the
    // list cannot change under this loop.
    const IXMLAlarmType list = document.Alarm();
    const std::vector<IXMLAlarmInfoType> alarms = list->Items();
    for (const IXMLAlarmInfoType &alarm : alarms) {
        QString problem;
        if (IsAlarmDue(*alarm, Clock().Now(), &problem))
            ringing.Activate(alarm);
        else if (!problem.isEmpty())
            // A hand-edited alarm with unreadable fields never rings; the others still do.
            qCDebug(lcAlarms) << "alarm skipped:" << problem;
    }
}
