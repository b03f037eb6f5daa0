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
    if (static_cast<std::uint32_t>(Clock().TickCount() - m_lastStatusTick) > 10000u &&
        !m_text.isEmpty()) {
        m_text.clear();
        Q_EMIT Changed(m_text);
    }
}
