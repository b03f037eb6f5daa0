#pragma once

#include "config/ConfigU.h"

#include <QObject>

#include <functional>
#include <memory>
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

    /// Starts ringing `alarm` for `occasion` (the moment it is due for) unless
    /// it rings already or that occasion has just been finished.
    void Activate(const IXMLAlarmInfoType &alarm, TDateTime occasion);

    int IndexOf(const IXMLAlarmInfoType &alarm) const;
    bool IsRinging(const IXMLAlarmInfoType &alarm) const { return IndexOf(alarm) != -1; }
    /// The entry of a ringing alarm, nullptr when it does not ring.
    TAlarmShown *Find(const IXMLAlarmInfoType &alarm);
    int Count() const { return static_cast<int>(m_entries.size()); }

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

    /// Forgets finished occasions that can no longer be due at `now`, and
    /// drops snoozed moments that passed without ringing (the program was not
    /// running then): like any missed occasion they are not caught up.
    void ForgetPast(TDateTime now);

Q_SIGNALS:
    /// An alarm started ringing (for the desktop notification).
    void Activated(const IXMLAlarmInfoType &alarm);
    /// A ringing ended by Stop or Snooze, from whatever asked for it.
    void Finished(const IXMLAlarmInfoType &alarm);
    /// A ringing ended and the document may have changed (the alarms list refills).
    void AlarmsChanged();

private:
    struct TFinished {
        IXMLAlarmInfoType Alarm;
        TDateTime Occasion;
    };

    QString FallbackSound() const;
    void OnSoundFailed(const QString &path);
    bool WasFinished(const IXMLAlarmInfoType &alarm, TDateTime occasion) const;

    TXMLConfigType &m_document;
    const TDataPaths &m_paths;
    TStatusMessage &m_status;
    TSoundPlayer &m_player;
    std::vector<std::unique_ptr<TAlarmShown>> m_entries;
    TAlarmViewFactory m_factory;
    // Occasions ended by Stop or Snooze while they could still be found due,
    // so that the check one second later does not ring them again.
    std::vector<TFinished> m_finished;
};

/// Main tick step: rings every alarm of `document` that is due now and not
/// ringing yet; an alarm whose fields cannot be read is skipped. A snoozed
/// moment that has passed without ringing (the program was not running) is dropped.
void CheckAlarms(TXMLConfigType &document, TAlarmList &ringing);
