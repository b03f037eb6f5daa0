#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGINT and SIGHUP into a queued signal on the user-interface
/// thread, so the program can save and end in order when it is told to stop.
class TExitSignals : public QObject {
    Q_OBJECT
public:
    explicit TExitSignals(QObject *parent = nullptr);
    ~TExitSignals() override;

Q_SIGNALS:
    void ExitRequested(int signalNumber);

private:
    void OnReadable();
    QSocketNotifier *m_notifier = nullptr;
};
