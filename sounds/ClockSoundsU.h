#pragma once

#include "config/DateTimeU.h"

#include <QString>

#include <cstdint>

/// How many times the hourly sound plays at local time `now`: once for a ring
/// (kind 1); for a bell (kind 2) the hour on a 12-hour dial, 12 at midnight and noon.
int HourlyPlayCount(int kind, TDateTime now);

/// The tick sound delivered with the program.
QString ClockTickPath();

/// The classic clock: a tick every main tick and the hourly ring or bell.
class TClockSounds {
public:
    /// Main tick step: queues the tick sound when ticks are on (never twice while one waits).
    void PlayClockTick();
    /// Main tick step: in the first 1.8 s of an hour, starts the hourly sound once.
    void CheckHourlySound();

    /// Tick count at which the hourly sound last started; 0 before the first.
    std::uint32_t LastHourlySoundTick() const { return m_lastHourlySoundTick; }

private:
    std::uint32_t m_lastHourlySoundTick = 0;
};

/// The program's clock sounds.
TClockSounds &ClockSounds();
