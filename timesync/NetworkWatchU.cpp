/*
 * Turns Qt's reachability reports into one signal; the first Start() settles the outcome, and
 * later calls return it without connecting twice.
 */
#include "timesync/NetworkWatchU.h"

#include <QNetworkInformation>

bool TNetworkWatch::Start()
{
    if (m_started)
        return m_available;
    // Set before the attempts, so a failed start is not retried.
    m_started = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return false;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    Q_EMIT Online();
            });
    m_available = true;
    return true;
}
