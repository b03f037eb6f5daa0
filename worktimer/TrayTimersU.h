#pragma once

#include "config/ConfigU.h"
#include "worktimer/ProjectRecordU.h"

#include <QString>

#include <vector>

/// A work timer as the tray offers it.
struct TTrayTimer {
    IXMLProjectType Project;
    TProjectRecord Record;
};

/// The timers the tray menu lists: the running ones first, then the others by
/// their last session's end, the latest first (never used ones last, in list
/// order); at most `limit`.
std::vector<TTrayTimer> RecentTimers(TXMLWorkTimeType &workTime, int limit = 10);

/// Whether any timer runs.
bool AnyTimerRunning(TXMLWorkTimeType &workTime);

/// The tray icon's tooltip: `programName`, then one line per running timer with
/// its session and total time ("Report: 000:12:05 now, 012:30:00 in all").
QString TrayToolTip(TXMLWorkTimeType &workTime, const QString &programName);
