#pragma once

#include <cstdint>

enum class TSyncRequest : std::uint8_t { None = 0, GetTime = 1, Synchronize = 2 };

/// The one-request slot between the user-interface thread and the worker.
/// A request not yet picked up is replaced by a newer one (the last one wins);
/// a request made while another runs is dropped, not queued. Not locked: the
/// worker guards it.
class TSyncRequestSlot {
public:
    /// Returns false when the request was dropped because another one runs.
    bool Post(TSyncRequest request);
    /// The worker picks up the waiting request (None when there is none) and
    /// is busy with it until Finish.
    TSyncRequest Take();
    /// The running request ended; anything posted meanwhile was already dropped.
    void Finish();

    TSyncRequest Pending() const { return m_request; }
    bool Busy() const { return m_busy; }

private:
    TSyncRequest m_request = TSyncRequest::None;
    bool m_busy = false;
};
