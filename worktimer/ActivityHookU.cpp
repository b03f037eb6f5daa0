/*
 * Keeps at most one input source running and feeds its signals into m_activity. SetHook and
 * RetryHook both pick the source through StartFirstWorking, which asks the factory for new
 * candidates on each try. m_wanted tells a watch that found no source, and so retries, from one
 * that was switched off.
 */
#include "worktimer/ActivityHookU.h"

#include "base/ClockU.h"

TActivityHook::TActivityHook(TActivitySourceFactory candidates, QObject *parent)
    : QObject(parent)
    , m_candidates(std::move(candidates))
{}

TActivityHook::~TActivityHook()
{
    UnsetHook();
}

void TActivityHook::SetMainWindow(QObject *mainWindow)
{
    m_mainWindow = mainWindow;
}

bool TActivityHook::SetHook()
{
    StopSource();
    m_wanted = true;
    return StartFirstWorking();
}

bool TActivityHook::StartFirstWorking()
{
    // Stamped whether or not a source starts, so RetryHook waits a full interval after a failure
    // too.
    m_lastTry = Clock().TickCount();
    if (!m_candidates)
        return false;
    for (std::unique_ptr<TActivitySource> &source : m_candidates()) {
        if (!source || !source->Start())
            continue;
        // The context object is chosen here once, so SetMainWindow has to come before SetHook for
        // reports to be handled in the main window's thread.
        QObject::connect(
            source.get(), &TActivitySource::Activity,
            m_mainWindow ? m_mainWindow.data() : source.get(),
            [this](int kind, std::uint32_t agoMs) { m_activity.OnInputActivity(kind, agoMs); });
        QObject::connect(source.get(), &TActivitySource::Idle,
                         m_mainWindow ? m_mainWindow.data() : source.get(),
                         [this](std::uint32_t idleMs) { m_activity.OnIdle(idleMs); });
        m_source = std::move(source);
        return true;
    }
    return false;
}

void TActivityHook::UnsetHook()
{
    m_wanted = false;
    StopSource();
}

void TActivityHook::RetryHook()
{
    // The unsigned difference survives the tick count's wrap: a last try at 4294960000 and now at
    // 22704 give 30000, so the retry is due.
    if (!m_wanted || m_source ||
        static_cast<std::uint32_t>(Clock().TickCount() - m_lastTry) < RetryIntervalMs)
        return;
    if (StartFirstWorking())
        Q_EMIT SourceChanged();
}

void TActivityHook::StopSource()
{
    if (!m_source)
        return;
    m_source->Stop();
    m_source.reset();
}

void TActivityHook::PollActivity()
{
    if (m_source)
        m_source->Poll();
}

QString TActivityHook::SourceDescription() const
{
    return m_source ? m_source->Description() : QString();
}

bool TActivityHook::TellsKindsApart() const
{
    return m_source && m_source->TellsKindsApart();
}

void TActivityHook::SetSourceFactory(TActivitySourceFactory candidates)
{
    // A source already running stays.
    m_candidates = std::move(candidates);
}
