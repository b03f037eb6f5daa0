#include "worktimer/PlatformActivitySourcesU.h"

#include "worktimer/DBusIdleActivitySourceU.h"
#include "worktimer/WaylandIdleActivitySourceU.h"
#include "worktimer/X11ActivitySourceU.h"

namespace {

bool WaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

// On Wayland the desktop's idle services come first, then the compositor's
// idle protocols. The X server (if any) sees only its own clients' input, so it is
// not asked there: better to say that nothing watches than to watch a part.
TActivitySources PlatformActivitySources()
{
    TActivitySources sources;
    if (WaylandSession()) {
        using TProtocol = TWaylandIdleActivitySource::TProtocol;
        sources.push_back(std::make_unique<TDBusIdleActivitySource>());
        sources.push_back(std::make_unique<TWaylandIdleActivitySource>(TProtocol::ExtIdleNotify));
        sources.push_back(std::make_unique<TWaylandIdleActivitySource>(TProtocol::KdeIdle));
    } else {
        sources.push_back(std::make_unique<TX11ActivitySource>());
        sources.push_back(std::make_unique<TDBusIdleActivitySource>());
    }
    return sources;
}
