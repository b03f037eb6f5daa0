#pragma once

#include "cli/CliCommonU.h"

/// `brisken-cli time-query [HOST[:PORT]]`: one SNTP exchange; never sets the clock.
int RunTimeQuery(const TCliCall &call);
