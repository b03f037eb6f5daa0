#pragma once

#include "cli/CliCommonU.h"

/// `brisken-cli timers`: every work timer with its state, session and total.
int RunTimers(const TCliCall &call);

/// `brisken-cli sessions`: the recorded sessions, or totals per period.
int RunSessions(const TCliCall &call);
