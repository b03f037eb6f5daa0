/*
 * Keeps one operation and one optional need per step slot. Run() calls the operations in slot
 * order, and NextNeedIn() reduces the needs to one delay until the next run.
 */
#include "app/MainTickU.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcMainTick, "brisken.maintick", QtWarningMsg)

void TMainTick::SetStep(TMainTickStep step, std::function<void()> operation)
{
    m_steps[static_cast<size_t>(step)] = std::move(operation);
}

void TMainTick::SetStepNeed(TMainTickStep step, std::function<qint64()> needIn)
{
    m_needs[static_cast<size_t>(step)] = std::move(needIn);
}

qint64 TMainTick::NextNeedIn() const
{
    qint64 best = -1;
    for (size_t i = 0; i < StepCount; ++i) {
        if (!m_steps[i])
            continue;
        qint64 in = 0;
        try {
            in = m_needs[i] ? m_needs[i]() : 0;
        } catch (...) {
            in = 0; // a need that cannot be told: every second, as before
        }
        if (in < 0)
            continue;
        // A negative best means no need was taken yet, so the first one is used as it is: needs of
        // -1, 5000 and 1200 give 5000, then 1200.
        best = best < 0 ? in : std::min(best, in);
        // No need can be sooner than 0, so the remaining ones are not asked.
        if (best == 0)
            break;
    }
    return best;
}

void TMainTick::Run()
{
    for (size_t i = 0; i < m_steps.size(); ++i) {
        // Copy: a step may run a nested event loop in which the steps are replaced.
        const std::function<void()> step = m_steps[i];
        if (!step)
            continue;
        try {
            step();
        } catch (const std::exception &e) {
            qCDebug(lcMainTick) << "step" << i << "failed:" << e.what();
        } catch (...) {
            qCDebug(lcMainTick) << "step" << i << "failed";
        }
    }
}
