#pragma once

#include "cli/CliCommonU.h"

/// `brisken-cli publish URL [--user NAME]`: this computer's finished sessions
/// to a CalDAV calendar, once; run again, it sends only what changed.
int RunPublish(const TCliCall &call);
