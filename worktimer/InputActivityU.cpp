#include "worktimer/InputActivityU.h"

#include "base/ClockU.h"

void TInputActivity::OnInputActivity(int kind)
{
    if (kind == MouseActivityKind)
        m_lastMouse = Clock().TickCount();
    else
        m_lastKeyb = Clock().TickCount();
}
