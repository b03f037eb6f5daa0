#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

/// The status bar's message: set by any part of the program, shown by the main
/// window, and cleared by the main tick once it is more than 10 s old.
class TStatusMessage : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint32_t ClearAfterMs = 10000;

    QString Text() const { return m_text; }
    std::uint32_t LastStatusTick() const { return m_lastStatusTick; }

    void Show(const QString &text);
    /// Clears a message older than 10000 ms (unsigned tick arithmetic).
    void ClearIfOld();
    /// Milliseconds until ClearIfOld clears the message, -1 when none shows.
    qint64 MsUntilClear() const;

Q_SIGNALS:
    void Changed(const QString &text);

private:
    QString m_text;
    std::uint32_t m_lastStatusTick = 0;
};
