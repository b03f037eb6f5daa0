#pragma once

#include "worktimer/ActivitySourceU.h"

#include <cstdint>

class QSocketNotifier;
struct _XDisplay;

/// Input activity on X11: XInput2 raw events tell mouse from keyboard; the
/// XScreenSaver idle time catches the input that makes no raw event (absolute
/// pointer moves of tablets and synthetic input), which is pointer input. A
/// server without XInput2 is watched through the idle time alone.
class TX11ActivitySource final : public TActivitySource {
    Q_OBJECT
public:
    using TActivitySource::TActivitySource;
    ~TX11ActivitySource() override;

    bool Start() override;
    void Stop() override;
    QString Description() const override;
    void Poll() override;
    bool TellsKindsApart() const override { return m_hasRawEvents; }

private:
    void ReadEvents();
    /// Reports input `agoMs` before now; live input (0) at most once per spacing.
    void Report(int kind, std::uint32_t agoMs = 0);

    _XDisplay *m_display = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    int m_xiOpcode = 0;
    bool m_hasRawEvents = false;
    bool m_hasIdleTime = false;
    bool m_rawSincePoll = false;
    std::uint32_t m_lastPollTick = 0;
    std::uint32_t m_lastReport[3] = {0, 0, 0};
};
