#pragma once

// The program's input activity watch: the main window names itself, starts the
// watch at creation and ends it first thing at exit. Reports reach
// InputActivity() on the main window's thread.

#include <QString>

#include <functional>
#include <memory>

class QObject;
class TActivitySource;

/// The object in whose thread and lifetime the activity reports are handled.
void SetMainWindow(QObject *mainWindow);
/// Starts the first activity source that works here; false when none does.
bool SetHook();
/// Stops the reports.
void UnsetHook();
/// Lets a source that samples take its sample; the main tick calls it.
void PollActivity();
/// What watches the input now, or empty when nothing does.
QString ActivitySourceDescription();

/// Replaces the sources tried by SetHook (tests give a fake).
using TActivitySourceFactory = std::function<std::unique_ptr<TActivitySource>()>;
void SetActivitySourceFactory(TActivitySourceFactory factory);
