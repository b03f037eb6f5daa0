/*
 * Stands in for an input source under the test's control: the test decides whether Start()
 * succeeds, sends the signals by hand and reads how often the source was polled and stopped.
 */
#pragma once

#include "worktimer/ActivitySourceU.h"

#include <functional>

/// An activity source driven by the test.
class TFakeActivitySource final : public TActivitySource {
    Q_OBJECT
public:
    explicit TFakeActivitySource(bool works = true)
        : m_works(works)
    {}
    bool Start() override { return m_works; }
    void Stop() override { ++stops; }
    QString Description() const override { return QStringLiteral("fake input"); }
    void Poll() override
    {
        ++polls;
        // Calling an empty std::function would throw.
        if (onPoll)
            onPoll();
    }
    void Emit(int kind, std::uint32_t agoMs = 0) { Q_EMIT Activity(kind, agoMs); }
    void EmitIdle(std::uint32_t idleMs) { Q_EMIT Idle(idleMs); }

    int polls = 0;
    /// What a sampling source does when polled.
    std::function<void()> onPoll;
    int stops = 0;

private:
    bool m_works;
};
