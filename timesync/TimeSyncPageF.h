#pragma once

#include "timesync/SyncScheduleU.h"
#include "timesync/SystemTimeStateU.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class TLcdDisplay;
class TNetworkWatch;
class TSyncLinkLabel;
class TSyncStrip;
class TTimeSync;

/// The Time Sync page below its header: the computer's and the real time,
/// Get Time and Synchronize, the status with its progress strip, and the last
/// and next synchronisation.
class TTimeSyncPage final : public QWidget {
    Q_OBJECT
public:
    /// The schedule's settings are `document`'s; the strip's pattern is read
    /// from `assetsDir` + "SyncStrip.png".
    TTimeSyncPage(TTimeSync &engine, TXMLConfigType &document, const QString &assetsDir,
                  QWidget *parent = nullptr);

    /// Every 100 ms while the page is on screen: the two clocks and the status.
    void UpdateSyncClocks();
    /// Every 20 ms while the page is on screen: one step of the strip, only while it shows.
    void AnimateSyncStrip();
    /// Milliseconds until one of the clocks shows its next second; 0 when one
    /// shows a second that has passed.
    qint64 MsUntilClocksChange() const;
    /// The progress strip runs (a request is on its way).
    bool StripShown() const;
    /// Every second (main tick): the last and next synchronisation, and a due request.
    void CheckSyncSchedule();
    /// Milliseconds until CheckSyncSchedule has work, -1 for never.
    qint64 MsUntilSyncCheck() const;
    /// The engine's OnSynchronized: records the moment in the document.
    void SyncCompleted();
    /// The engine's OnClockNotSet: the schedule waits for its next slot.
    void ClockNotSet();
    /// The engine's OnFailed: a failed scheduled attempt spaces the next ones
    /// out (30 s, 1 min, 2 min ... up to the schedule's interval).
    void SyncFailed(bool noNetwork);
    /// The network came up or the computer woke: a waiting scheduled
    /// synchronisation tries again at once.
    void NetworkMayBeBack();
    const TSyncRetryGate &RetryGate() const { return m_retryGate; }
    /// Whether the system keeps the clock itself; the page says so and the
    /// engine then only measures.
    void SetSystemSync(TSystemSync state);

    void GetTimeButtonClick();
    void SyncButtonClick();
    void Label23Click();
    void Label26Click();

Q_SIGNALS:
    /// A link found no program to open; the text is for the status bar.
    void ProblemReported(const QString &text);
    /// The moment of the schedule's next attempt moved.
    void ScheduleChanged();

private:
    TTimeSync &m_engine;
    TXMLConfigType &m_document;
    TSyncRetryGate m_retryGate;
    /// The last request came from the schedule, not from the buttons.
    bool m_scheduleAsked = false;
    TNetworkWatch *m_network = nullptr;
    /// The user's long time format, worked out once: the clocks are redrawn ten times a second.
    const QString m_timeFormat;
    TLcdDisplay *m_crTime = nullptr;
    TLcdDisplay *m_realTime = nullptr;
    QLabel *m_realTimeInfo = nullptr;
    QPushButton *m_getTime = nullptr;
    QPushButton *m_sync = nullptr;
    QLabel *m_lastSync = nullptr;
    QLabel *m_nextSync = nullptr;
    TLcdDisplay *m_status = nullptr;
    /// Why the last request failed, written out under the status.
    QLabel *m_statusReason = nullptr;
    QLabel *m_systemSync = nullptr;
    TSyncStrip *m_strip = nullptr;
};
