#pragma once

#include "config/ConfigU.h"

class TDataFile;
class TScheduler;
class TSleepWatch;
class TSoundPlayer;
class TStatusMessage;
struct TDataPaths;

/// The base services of a run. main() builds them once and hands them by
/// reference to the shell, which hands each page and tool what it needs.
/// The clock is the one service reached without being passed (Clock()).
struct TServices {
    /// The document of this run, loaded before any window exists.
    TXMLConfigType &Document;
    const TDataPaths &Paths;
    TStatusMessage &Status;
    TScheduler &Scheduler;
    TDataFile &DataFile;
    TSoundPlayer &Sounds;
    /// Sleep and wake of the computer.
    TSleepWatch &Sleep;
};
