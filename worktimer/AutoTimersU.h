#pragma once

// Starts and stops the automatic work timers from the running programs and the
// user's recent mouse and keyboard activity, once per main tick.

#include "config/ConfigU.h"

#include <QString>

#include <cstdint>

class TProcessControl;
class TInputActivity;

/// How long after the last activity of a kind a timer that asks for it still counts.
inline constexpr std::uint32_t ActivityWindowMs = 15000;

/// True when at least one project is counted automatically: only then does the
/// user's activity matter, and only then is it sampled.
bool HasAutomaticTimers(TXMLWorkTimeType &workTime);
/// True while a timer runs or an automatic one may start: the work timers
/// then need the main tick every second.
bool WorkTimersNeedEverySecond(TXMLWorkTimeType &workTime);

/// Decides every automatic project of `workTime` and starts or stops it. An
/// automatic project counts when one of its running programs runs, none of its
/// not-running programs runs, and each activity it asks for is at most
/// ActivityWindowMs old.
void EvaluateAutomaticTimers(TXMLWorkTimeType &workTime, TProcessControl &processes,
                             const TInputActivity &activity);

/// Why an automatic project does not count now, by the rules above: "Waiting
/// for: gimp" (none of its programs runs), "Waiting until this ends: steam" (a
/// program that must not run does) or "Waiting for activity". Empty when it counts or
/// is no automatic project.
QString WaitingReason(TXMLProjectType &project, TProcessControl &processes,
                      const TInputActivity &activity);
