/*
 * Keeps the last mouse and keyboard input as wrapping ticks: input reports move them forward, idle
 * reports move them back, and ForgetActivity sets the moment before which reported input is
 * ignored.
 */
#include "worktimer/InputActivityU.h"

#include "base/ClockU.h"
#include "worktimer/AutoTimersU.h"

void TInputActivity::OnInputActivity(int kind, std::uint32_t agoMs)
{
    // Ages rather than ticks are compared, so the tick count's wrap does no harm.
    const std::uint32_t now = Clock().TickCount();
    const std::uint32_t at = now - agoMs;
    std::uint32_t &last = kind == MouseActivityKind ? m_lastMouse : m_lastKeyb;
    if (agoMs < now - last && agoMs <= now - m_forgottenAt)
        last = at;
}

void TInputActivity::OnIdle(std::uint32_t idleMs)
{
    const std::uint32_t now = Clock().TickCount();
    // With idleMs 5000, input known from 2000 ms ago moves to 5000 ms ago; older input stays.
    for (std::uint32_t *last : {&m_lastMouse, &m_lastKeyb})
        if (now - *last < idleMs)
            *last = now - idleMs;
}

void TInputActivity::ForgetActivity()
{
    m_forgottenAt = Clock().TickCount();
    const std::uint32_t old = m_forgottenAt - ActivityWindowMs - 1;
    m_lastMouse = old;
    m_lastKeyb = old;
}
