#include "alarms/AlarmListU.h"

#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/StatusU.h"
#include "base/SoundPlayerU.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcAlarms, "brisken.alarms", QtWarningMsg)

void TAlarmList::Activate(const IXMLAlarmInfoType &alarm)
{
    if (!alarm || IsRinging(alarm))
        return;
    auto entry = std::make_unique<TAlarmShown>();
    entry->Alarm = alarm;
    TAlarmShown &shown = *entry;
    m_entries.push_back(std::move(entry));

    // The note comes first so that a sound failure told at once stays visible.
    ShowStatus(QCoreApplication::translate("TAlarmList", "Alarm activated..."));
    // A sound that cannot be played gives way to the delivered alarm sound,
    // and the window repeats what it rang with: its own sound, never whatever
    // the shared player opened last (a clock tick would take the alarm's place).
    const QString own = ResolveSoundPath(alarm->Sound());
    const QString fallback = DataPaths().AssetsDir + QStringLiteral("Sound/Alarm.wav");
    const QFileInfo ownFile(own);
    const QString repeat =
        IsPlayableSoundPath(own) && ownFile.isFile() && ownFile.isReadable() ? own : fallback;
    SoundPlayer().PlaySoundFile(own, TSoundPlayer::TRequest::Always, fallback);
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

    if (AlarmIndex(alarm) != -1) {
        try {
            alarm->SetTime(alarm->Time() + snoozes * SnoozeInterval);
            if (stop && alarm->Occurence()->Kind() == 0)
                ConfigRoot->Alarm()->Remove(alarm);
        } catch (const std::exception &e) {
            // Edited into something unreadable while it rang: leave it as it is.
            qCDebug(lcAlarms) << "outcome not applied:" << e.what();
        }
    }
    Q_EMIT AlarmsChanged();
}

int AlarmIndex(const IXMLAlarmInfoType &alarm)
{
    if (!ConfigRoot || !alarm)
        return -1;
    return ConfigRoot->Alarm()->IndexOf(alarm);
}

TAlarmList &AlarmList()
{
    static TAlarmList list;
    return list;
}

void CheckAlarms()
{
    // One pass over the alarms as they are now; ringing does not wait, so the
    // list cannot change under this loop.
    const std::vector<IXMLAlarmInfoType> alarms = ConfigRoot->Alarm()->Items();
    for (const IXMLAlarmInfoType &alarm : alarms) {
        bool due = false;
        try {
            due = IsAlarmDue(*alarm, Clock().Now());
        } catch (const std::exception &e) {
            // A hand-edited alarm with unreadable fields never rings; the others still do.
            qCDebug(lcAlarms) << "alarm skipped:" << e.what();
            continue;
        }
        if (due)
            AlarmList().Activate(alarm);
    }
}
