#include "app/MainTickU.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMainTick, "brisken.maintick", QtWarningMsg)

void TMainTick::SetStep(TMainTickStep step, std::function<void()> operation)
{
    m_steps[static_cast<size_t>(step)] = std::move(operation);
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
