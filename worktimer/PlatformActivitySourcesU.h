#pragma once

#include "worktimer/ActivityHookU.h"

/// The activity sources of this session, best first: XInput2 events, else the
/// idle time over D-Bus; under Wayland the idle time over D-Bus, then the
/// compositor's idle protocols.
TActivitySources PlatformActivitySources();
