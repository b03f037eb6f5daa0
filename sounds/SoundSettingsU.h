#pragma once

#include "config/ConfigU.h"

#include <QString>

/// The hourly sound (`SoundEveryHour/Kind`). A hand-edited document may hold
/// another number: it is kept as it is. The Sounds page then leaves its radio
/// buttons as they are (None at start) and writes their choice back; the
/// hourly check plays it as a bell.
enum class THourlySound { None = 0, Ring = 1, Bell = 2 };

/// The Sounds settings of the document. An unreadable value gives what the
/// program did with it before it could be read at all: nothing plays.
struct TSoundSettings {
    bool TickEverySecond = false;
    THourlySound Hourly = THourlySound::None;
    /// The hourly sound's file, ring and bell alike; relative to the assets folder
    /// unless absolute.
    QString HourlyFile;
};

/// Reads the settings; never raises. The first failure's message goes to `firstError`.
TSoundSettings ReadSoundSettings(TXMLSoundsType &sounds, QString *firstError = nullptr);
