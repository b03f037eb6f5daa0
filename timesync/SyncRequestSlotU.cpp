/*
 * A request passes from Post through Take, which turns busy only for a real one, to Finish, which
 * reopens Post.
 */
#include "timesync/SyncRequestSlotU.h"

bool TSyncRequestSlot::Post(TSyncRequest request)
{
    if (m_busy)
        return false;
    m_request = request;
    return true;
}

TSyncRequest TSyncRequestSlot::Take()
{
    const TSyncRequest request = m_request;
    m_request = TSyncRequest::None;
    m_busy = request != TSyncRequest::None;
    return request;
}

void TSyncRequestSlot::Finish()
{
    m_busy = false;
    m_request = TSyncRequest::None;
}
