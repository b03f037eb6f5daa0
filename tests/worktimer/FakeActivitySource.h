#pragma once

#include "worktimer/ActivitySourceU.h"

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
    void Poll() override { ++polls; }
    void Emit(int kind) { Q_EMIT Activity(kind); }

    int polls = 0;
    int stops = 0;

private:
    bool m_works;
};
