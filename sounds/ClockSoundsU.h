#pragma once

#include "config/ConfigU.h"
#include "sounds/SoundSettingsU.h"

#include <QString>

#include <cstdint>

class TSoundPlayer;
class TStatusMessage;
struct TDataPaths;

/// How many times the hourly sound plays at local time `now`: once for a ring;
/// for a bell (and any other kind) the hour on a 12-hour dial, 12 at midnight and noon.
int HourlyPlayCount(THourlySound kind, TDateTime now);

/// The tick sound delivered with the program.
QString ClockTickPath(const TDataPaths &paths);

/// The classic clock: a tick every main tick and the hourly ring or bell, as
/// the Sounds settings of `document` say at each step. One per run.
class TClockSounds {
public:
    TClockSounds(TXMLConfigType &document, const TDataPaths &paths, TStatusMessage &status,
                 TSoundPlayer &player);

    /// Main tick step: queues the tick sound when ticks are on (never twice while one waits).
    void PlayClockTick();
    /// Main tick step: in the first 1.8 s of an hour, starts the hourly sound once.
    void CheckHourlySound();
    /// Milliseconds until PlayClockTick has work: 0 while ticks are on, else -1.
    qint64 MsUntilTick() const;
    /// Milliseconds until the next full hour while an hourly sound is chosen, else -1.
    qint64 MsUntilHour() const;

    /// Tick count at which the hourly sound last started; 0 before the first.
    std::uint32_t LastHourlySoundTick() const { return m_lastHourlySoundTick; }

private:
    TSoundSettings Settings() const;

    TXMLConfigType &m_document;
    const TDataPaths &m_paths;
    TStatusMessage &m_status;
    TSoundPlayer &m_player;
    std::uint32_t m_lastHourlySoundTick = 0;
};
