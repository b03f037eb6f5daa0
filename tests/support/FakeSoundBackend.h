#pragma once

#include "base/SoundBackendU.h"

#include <QStringList>

/// A sound device that only records what it was asked to play; the test says
/// when each sound ends or fails.
class TFakeSoundBackend final : public TSoundBackend {
public:
    void Start(const QString &path) override
    {
        Started << path;
        m_held = path;
        if (FailNextSynchronously) {
            FailNextSynchronously = false;
            Q_EMIT Failed(QStringLiteral("cannot open"));
        }
    }
    void Restart() override { Started << m_held; }
    void End() { Q_EMIT Ended(); }
    void Fail(const QString &message) { Q_EMIT Failed(message); }

    QStringList Started;
    bool FailNextSynchronously = false;

private:
    QString m_held;
};
