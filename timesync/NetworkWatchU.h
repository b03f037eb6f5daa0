#pragma once

#include <QObject>

/// Says when the computer's network comes up, from the desktop's network
/// service (NetworkManager, through Qt's network information). Started only
/// after a request failed for lack of a network, so a computer that has one
/// never loads it.
class TNetworkWatch final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Starts listening; false where no network service can tell.
    bool Start();

Q_SIGNALS:
    /// The network reaches the internet again.
    void Online();

private:
    bool m_started = false;
    bool m_available = false;
};
