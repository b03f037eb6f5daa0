#include "app/DataPathsU.h"
#include "app/MainF.h"
#include "config/ConfigU.h"
#include "stopwatch/StopwatchF.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldTimePageF.h"

#include <memory>

// The one place where the tools plug into the main window. Each tool adds its
// block below, in the order of the window's creation: create the tool's page
// content and windows, then install its operations.
//
//   form.SetPageContent(TMainForm::AlarmsPage, new TAlarmsPage(...));
//   form.SetMainTickStep(TMainTickStep::CheckAlarms, [] { ... });
//   form.SetRefreshStep(TMainForm::TRefreshStep::FillAlarmList, [] { ... });
//   form.SetToolAction(TMainForm::TToolAction::AddAlarm, [] { ... });
//
// Steps, refresh steps and actions not installed simply do not run, and their
// menu items stay disabled. Link the tool's libraries to brisken_shell in
// app/CMakeLists.txt.
void WireTools(TMainForm &form)
{
    // World time: the zone list is read once, at the window's creation.
    auto *worldTime = new TWorldTimePage(std::make_unique<TRegistryTimeZones>());
    form.SetPageContent(TMainForm::WorldTimePage, worldTime);
    form.SetMainTickStep(TMainTickStep::UpdateWorldClockTimes,
                         [worldTime] { worldTime->UpdateWorldClockTimes(); });
    form.SetMainTickStep(TMainTickStep::UpdateSelectedClock,
                         [worldTime] { worldTime->UpdateSelectedClock(); });
    form.SetRefreshStep(TMainForm::TRefreshStep::FillWorldClockList,
                        [worldTime] { worldTime->FillWorldClockList(); });
    form.SetRefreshStep(TMainForm::TRefreshStep::UpdateSelectedClock,
                        [worldTime] { worldTime->UpdateSelectedClock(); });
    form.SetToolAction(TMainForm::TToolAction::AddWorldClock,
                       [worldTime] { worldTime->NewWorldClock(); });
    form.SetToolAction(TMainForm::TToolAction::TimeZones,
                       [worldTime] { worldTime->ShowTimeZoneMap(); });

    // Time sync: the engine is made with the window and ended with it; ending
    // it cuts a running request short and waits for its worker.
    auto *engine = new TTimeSync(ConfigRoot->TimeSync()->TimeServer(), CreateClockSetter(),
                                 SntpReceiveTimeoutMs, &form);
    SetTimeSync(engine);
    auto *timeSync = new TTimeSyncPage(*engine, DataPaths().AssetsDir);
    form.SetPageContent(TMainForm::TimeSyncPage, timeSync);
    form.SetSyncDisplayOperations([timeSync] { timeSync->UpdateSyncClocks(); },
                                  [timeSync] { timeSync->AnimateSyncStrip(); });
    form.SetMainTickStep(TMainTickStep::CheckSyncSchedule,
                         [timeSync] { timeSync->CheckSyncSchedule(); });
    QObject::connect(engine, &TTimeSync::OnSynchronized, timeSync, &TTimeSyncPage::SyncCompleted);

    // Stop watch: its window is made now, hidden, and lives as long as the main window.
    auto *stopwatch = new TStopwatchForm;
    QObject::connect(&form, &QObject::destroyed, stopwatch, [stopwatch] { delete stopwatch; });
    form.SetToolAction(TMainForm::TToolAction::StopWatch,
                       [stopwatch] { stopwatch->ShowStopwatch(); });
}
