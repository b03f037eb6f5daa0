/*
 * Keeps one status text and ages it by the tick of its last Show.
 */
#include "base/StatusU.h"

#include "base/ClockU.h"

void TStatusMessage::Show(const QString &text)
{
    m_text = text;
    m_lastStatusTick = Clock().TickCount();
    Q_EMIT Changed(m_text);
}

void TStatusMessage::ClearIfOld()
{
    if (static_cast<std::uint32_t>(Clock().TickCount() - m_lastStatusTick) > ClearAfterMs &&
        !m_text.isEmpty()) {
        m_text.clear();
        Q_EMIT Changed(m_text);
    }
}

qint64 TStatusMessage::MsUntilClear() const
{
    if (m_text.isEmpty())
        return -1;
    const std::uint32_t age = Clock().TickCount() - m_lastStatusTick;
    // The clearing test is strict, hence the 1: at age 10000 one millisecond remains.
    return age > ClearAfterMs ? 0 : qint64{ClearAfterMs} - age + 1;
}
