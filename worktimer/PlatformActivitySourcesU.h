#pragma once

#include "worktimer/ActivityHookU.h"

/// The activity sources of this session, best first: XInput2 events, else the
/// idle time over D-Bus; under Wayland only the idle time.
TActivitySources PlatformActivitySources();
