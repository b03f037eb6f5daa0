#pragma once

#include <QObject>
#include <QString>

/// The device that actually makes sound: one file at a time, never blocking.
/// The player logic (TSoundPlayer) drives it; the Qt Multimedia backend is the
/// production one and tests use a fake.
class TSoundBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Starts playing `path` from its beginning; the file becomes the one held.
    /// The end is reported by Ended() or Failed(), possibly before this returns.
    virtual void Start(const QString &path) = 0;
    /// Plays the held file again from its beginning (same reporting as Start).
    virtual void Restart() = 0;

Q_SIGNALS:
    /// The sound that was started has played to its end.
    void Ended();
    /// The sound that was started could not be played; this also ends it.
    void Failed(const QString &message);
    /// Something the user should know once, such as a missing sound output.
    void Notice(const QString &message);
};
