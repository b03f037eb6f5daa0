#include "worktimer/InputActivityU.h"

#include "base/ClockU.h"
#include "worktimer/AutoTimersU.h"

void TInputActivity::OnInputActivity(int kind)
{
    if (kind == MouseActivityKind)
        m_lastMouse = Clock().TickCount();
    else
        m_lastKeyb = Clock().TickCount();
}

void TInputActivity::ForgetActivity()
{
    const std::uint32_t old = Clock().TickCount() - ActivityWindowMs - 1;
    m_lastMouse = old;
    m_lastKeyb = old;
}
