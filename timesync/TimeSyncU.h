#pragma once

#include "timesync/ClockSetterU.h"
#include "timesync/SntpClientU.h"
#include "timesync/SyncRequestSlotU.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class TStatusMessage;

/// `ClockOffset` before anything was measured; no real offset takes this value.
inline constexpr double OffsetUnknown = 1234567890.0;
/// How long one request waits for the server's reply.
inline constexpr int SntpReceiveTimeoutMs = 15000;

enum class TSyncStatus { None, Started, Finished, Error };

/// The status word shown on the page: "", "Started", "Finished", "Error".
QString SyncStatusText(TSyncStatus status);

/// What the page shows of the last measurement beside the real time.
struct TSyncDetails {
    TSyncStatus Status = TSyncStatus::None;
    /// Round-trip delay and server stratum of the last successful exchange; -1 before one.
    std::int64_t DelayUs = -1;
    int Stratum = -1;
    /// Why the last request failed (empty after a success).
    QString LastError;
    /// The last request failed because the computer has no network.
    bool NoNetwork = false;
    /// The last Synchronize only measured: the system keeps the clock right itself.
    bool LeftToSystem = false;
};

class TTimeSync;

/// The worker: sleeps until a request arrives, runs it, and sleeps again.
class TSyncThread final : public QThread {
    Q_OBJECT
public:
    explicit TSyncThread(TTimeSync &owner);
    ~TSyncThread() override;

    /// Puts a request into the slot (see TSyncRequestSlot for its rules).
    void Post(TSyncRequest request);
    TSyncRequest PendingRequest() const;
    bool Busy() const;
    /// Asks the worker to end, cutting short a wait for a reply, and waits for it.
    void Stop();
    /// The kernel's id of the worker thread (0 before it started).
    long NativeThreadId() const { return m_tid.load(); }

protected:
    void run() override;

private:
    TTimeSync &m_owner;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    TSyncRequestSlot m_slot;
    bool m_stop = false;
    int m_cancelFd = -1;
    std::atomic<long> m_tid{0};
};

/// The time sync engine: asks one SNTP server on its worker thread for the
/// time, measuring the computer clock's offset ("Get Time") or setting the
/// clock ("Synchronize"). Lives on the user-interface thread; its signals are
/// delivered there. Why the clock was not set goes to `status`.
class TTimeSync final : public QObject {
    Q_OBJECT
public:
    TTimeSync(const QString &server, std::unique_ptr<TClockSetter> setter, TStatusMessage &status,
              int receiveTimeoutMs = SntpReceiveTimeoutMs, QObject *parent = nullptr);
    ~TTimeSync() override;

    void RequestGetTime();
    void RequestSynchronize();

    TSyncStatus Status() const;
    /// The computer's clock minus the real time, in days; OffsetUnknown until measured.
    double ClockOffset() const { return m_clockOffset.load(); }
    TSyncDetails Details() const;

    /// The server setting ("host" or "host:port"), read at each request.
    void SetServer(const QString &server);
    /// While the system synchronises the clock itself, Synchronize only
    /// measures the offset: setting the clock would fight the system's service.
    void SetSystemKeepsTime(bool keeps) { m_systemKeepsTime = keeps; }
    bool SystemKeepsTime() const { return m_systemKeepsTime.load(); }
    QString Server() const;
    const TClockSetter &ClockSetter() const { return *m_setter; }
    TSyncThread &Worker() { return *m_worker; }

    /// Ends the worker; later requests are ignored. The destructor calls it.
    void Shutdown();

Q_SIGNALS:
    /// Status() changed (a request started or ended), on the user-interface thread.
    void StatusChanged();
    /// After a successful Synchronize, on the user-interface thread.
    void OnSynchronized();
    /// The server answered but the clock could not be set (refused, cancelled,
    /// no authorisation in time), on the user-interface thread.
    void OnClockNotSet();
    /// The server could not be asked or did not answer (`noNetwork`: for
    /// lack of a network), on the user-interface thread.
    void OnFailed(bool noNetwork);

private:
    friend class TSyncThread;
    /// Runs one request on the worker thread.
    void Execute(TSyncRequest request, int cancelFd);
    void SetStatus(TSyncStatus status, const QString &error = {}, bool noNetwork = false);

    std::unique_ptr<TClockSetter> m_setter;
    TStatusMessage &m_status;
    const int m_receiveTimeoutMs;
    TSntpClient m_client;
    mutable std::mutex m_lock;
    QString m_server;
    TSyncDetails m_details;
    std::atomic<double> m_clockOffset{OffsetUnknown};
    std::atomic<bool> m_systemKeepsTime{false};
    std::unique_ptr<TSyncThread> m_worker;
};

/// The environment variable that, when set, names the time server instead of
/// the document; test runs point it at loopback so nothing leaves the machine.
inline constexpr char TimeServerEnvVar[] = "BRISKEN_TIME_SERVER";

/// The server to ask: BRISKEN_TIME_SERVER when set, else the document's `setting`.
QString EffectiveTimeServer(const QString &setting);
