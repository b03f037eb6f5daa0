#pragma once

#include "alarms/MissedAlarmsU.h"
#include "config/ConfigU.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TSoundPlayer;
class TStatusMessage;
struct TDataPaths;

/// The ringing window of one alarm, as the list of ringing alarms sees it.
class TAlarmView {
public:
    virtual ~TAlarmView() = default;
    /// Shows the window with the alarm's title; it stays until the user closes
    /// it and keeps repeating `sound` meanwhile.
    virtual void ShowRinging(const QString &title, const QString &sound) = 0;
    /// Repeats `sound` from now on (the alarm's own file failed); empty for none.
    virtual void SetSound(const QString &sound) = 0;
};

/// Makes the window for a ringing alarm. `closed` must be called once, with
/// true for Snooze, when the window has closed, from outside the window's own
/// handlers (the list destroys the window in it).
using TAlarmViewFactory = std::function<std::unique_ptr<TAlarmView>(
    const IXMLAlarmInfoType &alarm, std::function<void(bool snoozed)> closed)>;

/// One ringing alarm.
struct TAlarmShown {
    IXMLAlarmInfoType Alarm; // stays usable even if the alarm is deleted meanwhile
    std::unique_ptr<TAlarmView> Form;
    int SnoozeCount = 0;
    TDateTime Occasion = 0; // the moment it rings for
    QString Sound;          // what its window repeats
};

/// The alarms ringing now, one entry per alarm, matched by identity of the
/// alarm's element. Ringing does not wait: Activate opens the window and
/// returns, and the outcome is applied when that window reports its close.
/// One per run, made by the wiring with the document whose alarms ring.
class TAlarmList : public QObject {
    Q_OBJECT
public:
    TAlarmList(TXMLConfigType &document, const TDataPaths &paths, TStatusMessage &status,
               TSoundPlayer &player, QObject *parent = nullptr);

    void SetViewFactory(TAlarmViewFactory factory) { m_factory = std::move(factory); }

    /// Starts ringing `alarm` for `occasion` (the moment it rings for, from
    /// which a Snooze counts) unless it rings already.
    void Activate(const IXMLAlarmInfoType &alarm, TDateTime occasion);

    int IndexOf(const IXMLAlarmInfoType &alarm) const;
    bool IsRinging(const IXMLAlarmInfoType &alarm) const { return IndexOf(alarm) != -1; }
    /// The entry of a ringing alarm, nullptr when it does not ring.
    TAlarmShown *Find(const IXMLAlarmInfoType &alarm);
    int Count() const { return static_cast<int>(m_entries.size()); }
    /// The alarms ringing now, in the order they started.
    std::vector<IXMLAlarmInfoType> Ringing() const;

    /// Ends a ringing with Snooze: a one-time alarm moves five minutes later;
    /// a recurring one keeps its time and rings again five minutes after the
    /// occasion it rang for (its snoozed moment).
    void Snooze(const IXMLAlarmInfoType &alarm);
    /// Ends a ringing with Stop: a one-time alarm is deleted.
    void Stop(const IXMLAlarmInfoType &alarm);
    /// Ends a ringing: destroys its entry and window, then applies the outcome
    /// to the alarm unless it is no longer in the document.
    void Finish(const IXMLAlarmInfoType &alarm, bool stop);
    /// Drops every ringing and its window without touching the alarms (the program ends).
    void Clear() { m_entries.clear(); }

    /// Drops snoozed moments that passed without ringing, before any check
    /// looked at them (a document that never held the mark of the checks).
    void ForgetPast(TDateTime now);

    /// The moment (UTC milliseconds since 1970) up to which CheckAlarms has
    /// looked at the occasions; none before the first check of the run.
    std::optional<qint64> CheckedUntil() const { return m_checkedUntil; }
    void SetCheckedUntil(qint64 utcMs) { m_checkedUntil = utcMs; }

Q_SIGNALS:
    /// An alarm started ringing (for the desktop notification).
    void Activated(const IXMLAlarmInfoType &alarm);
    /// A ringing ended by Stop or Snooze, from whatever asked for it.
    void Finished(const IXMLAlarmInfoType &alarm);
    /// A ringing ended and the document may have changed (the alarms list refills).
    void AlarmsChanged();
    /// A one-time alarm was stopped and so removed: its title and time, for
    /// the page to say where it went.
    void OneTimeAlarmRemoved(const QString &title, TDateTime time);

private:
    QString FallbackSound() const;
    void OnSoundFailed(const QString &path);

    TXMLConfigType &m_document;
    const TDataPaths &m_paths;
    TStatusMessage &m_status;
    TSoundPlayer &m_player;
    std::vector<std::unique_ptr<TAlarmShown>> m_entries;
    TAlarmViewFactory m_factory;
    std::optional<qint64> m_checkedUntil;
};

/// The check of the main tick, of the start and of the wake: looks at every
/// occasion of the alarms of `document` since the last check (the run's
/// first starts from the document's mark) up to the second ahead, so that
/// nothing due is skipped however late the check comes, and nothing rings
/// twice however early or often. An occasion rings (unless its alarm rings
/// already) when less than MissedRingLimitMs has passed since; an older one is
/// marked (SetMissedAt) and returned, to be told, its alarm keeping its
/// recurrence. A recurring alarm counts only its last occasion since. An
/// alarm whose fields cannot be read is skipped. The document's mark follows
/// (AdvanceAlarmsCheckedUntil).
std::vector<TMissedAlarm> CheckAlarms(TXMLConfigType &document, TAlarmList &ringing);

/// Milliseconds until CheckAlarms has an occasion to look at: 0 when one came
/// due since its last check (a tick that ran late) or is due now, -1 when none
/// ever comes. Looking is a check too: when nothing came due since the last
/// one, its mark moves to now, so that a sleeping tick does not later find an
/// alarm edited meanwhile due in a time that was already looked at.
qint64 MsUntilAlarmsCheck(TXMLConfigType &document, TAlarmList &ringing);
