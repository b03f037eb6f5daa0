#pragma once

// The commands of brisken-cli that act, through the running program on the
// session bus (started when it does not run), and the live status.

#include "cli/CliCommonU.h"

#include <optional>

/// "+1h30m", "-15m", "90m", "2h", "45s": seconds, none when it is no amount.
std::optional<qint64> ParseBookedTime(const QString &text);

int RunStart(const TCliCall &call);
int RunStop(const TCliCall &call);
int RunToggle(const TCliCall &call);
int RunBook(const TCliCall &call);
int RunAddAlarm(const TCliCall &call);
int RunSnooze(const TCliCall &call);
int RunDismiss(const TCliCall &call);
int RunStatus(const TCliCall &call);
