#pragma once

#include "cli/CliCommonU.h"

/// `brisken-cli zones`: the zone table as the program builds it.
int RunZones(const TCliCall &call);

/// `brisken-cli zone-time KEY`: a zone's local time at a UTC moment.
int RunZoneTime(const TCliCall &call);
