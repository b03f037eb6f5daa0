#include "worktimer/ActivityHookU.h"

#include "worktimer/ActivitySourceU.h"
#include "worktimer/DBusIdleActivitySourceU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/X11ActivitySourceU.h"

#include <QPointer>

#include <vector>

namespace {

QPointer<QObject> g_mainWindow;
std::unique_ptr<TActivitySource> g_source;
TActivitySourceFactory g_factory;

bool WaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

// On Wayland the X server (if any) sees only its own clients' input, so it is
// not asked there: better to say that nothing watches than to watch a part.
std::vector<std::unique_ptr<TActivitySource>> Candidates()
{
    std::vector<std::unique_ptr<TActivitySource>> sources;
    if (g_factory) {
        sources.push_back(g_factory());
        return sources;
    }
    if (WaylandSession()) {
        sources.push_back(std::make_unique<TDBusIdleActivitySource>());
    } else {
        sources.push_back(std::make_unique<TX11ActivitySource>());
        sources.push_back(std::make_unique<TDBusIdleActivitySource>());
    }
    return sources;
}

} // namespace

void SetMainWindow(QObject *mainWindow)
{
    g_mainWindow = mainWindow;
}

bool SetHook()
{
    UnsetHook();
    for (std::unique_ptr<TActivitySource> &source : Candidates()) {
        if (!source || !source->Start())
            continue;
        QObject::connect(source.get(), &TActivitySource::Activity,
                         g_mainWindow ? g_mainWindow.data() : source.get(),
                         [](int kind) { InputActivity().OnInputActivity(kind); });
        g_source = std::move(source);
        return true;
    }
    return false;
}

void UnsetHook()
{
    if (!g_source)
        return;
    g_source->Stop();
    g_source.reset();
}

void PollActivity()
{
    if (g_source)
        g_source->Poll();
}

QString ActivitySourceDescription()
{
    return g_source ? g_source->Description() : QString();
}

void SetActivitySourceFactory(TActivitySourceFactory factory)
{
    g_factory = std::move(factory);
}
