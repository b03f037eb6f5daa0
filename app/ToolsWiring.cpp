#include "alarms/AlarmListU.h"
#include "alarms/AlarmNotifyU.h"
#include "alarms/AlarmShownF.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmWakeU.h"
#include "alarms/AlarmsPageF.h"
#include "alarms/MissedAlarmsU.h"
#include "app/BusServiceU.h"
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/OptionsF.h"
#include "app/TrayTimersF.h"
#include "base/ClockU.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/SchedulerU.h"
#include "base/SettingsU.h"
#include "base/SleepWatchU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "sounds/ClockSoundsU.h"
#include "sounds/QtSoundBackendU.h"
#include "sounds/SoundsPageF.h"
#include "stopwatch/StopwatchF.h"
#include "timesync/SyncSettingsU.h"
#include "timesync/SystemTimeStateU.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/AwayQuestionF.h"
#include "worktimer/AwayTimeU.h"
#include "worktimer/CalendarPasswordU.h"
#include "worktimer/CalendarPublishingU.h"
#include "worktimer/PlatformActivitySourcesU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkTimeU.h"
#include "worktimer/WorkTimerPageF.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldTimePageF.h"

#include <QPointer>

#include <array>
#include <memory>

namespace {

// The program's one sound player, which every tool that sounds shares: ready
// before any of them is wired, since an alarm may ring as soon as its tool is.
void WireSoundOutput(TMainForm &form)
{
    const TServices &services = form.Services();
    TStatusMessage &status = services.Status;
    TSoundPlayer &soundPlayer = services.Sounds;

    auto *soundDevice = new TQtSoundBackend(&form);
    soundPlayer.SetBackend(soundDevice);
    QObject::connect(&soundPlayer, &TSoundPlayer::ProblemReported, &status, &TStatusMessage::Show,
                     Qt::UniqueConnection);
}

void WireSounds(TMainForm &form)
{
    const TServices &services = form.Services();
    TXMLConfigType &document = services.Document;
    const TDataPaths &paths = services.Paths;
    TStatusMessage &status = services.Status;
    TSoundPlayer &soundPlayer = services.Sounds;

    // Clock sounds: the page, the tick and the hourly sound.
    auto *sounds = new TSoundsPage(document, paths);
    sounds->SetSoundPlayer(&soundPlayer);
    form.SetPageContent(TMainForm::SoundsPage, sounds);
    // Nothing on the page changes by itself.
    form.SetPageTickNeed(TMainForm::SoundsPage, [] { return qint64{-1}; });
    form.SetApplySoundSettings([sounds] { return sounds->ApplySettings(); });
    auto clockSounds = std::make_shared<TClockSounds>(document, paths, status, soundPlayer);
    form.SetMainTickStep(TMainTickStep::PlayClockTick,
                         [clockSounds] { clockSounds->PlayClockTick(); });
    form.SetMainTickStep(TMainTickStep::CheckHourlySound,
                         [clockSounds] { clockSounds->CheckHourlySound(); });
    form.SetMainTickNeed(TMainTickStep::PlayClockTick,
                         [clockSounds] { return clockSounds->MsUntilTick(); });
    form.SetMainTickNeed(TMainTickStep::CheckHourlySound,
                         [clockSounds] { return clockSounds->MsUntilHour(); });
}

void WireAlarms(TMainForm &form)
{
    const TServices &services = form.Services();
    TXMLConfigType &document = services.Document;
    const TDataPaths &paths = services.Paths;
    TStatusMessage &status = services.Status;
    TSoundPlayer &soundPlayer = services.Sounds;

    // Alarms: ringing windows over the main window, a desktop notification
    // for each, and the list refilled after every ringing.
    auto *alarms = new TAlarmsPage(document, paths);
    alarms->SetSoundPlayer(&soundPlayer);
    form.SetPageContent(TMainForm::AlarmsPage, alarms);
    // The list changes by edits and rings, not by the second.
    form.SetPageTickNeed(TMainForm::AlarmsPage, [] { return qint64{-1}; });
    auto *ringing = new TAlarmList(document, paths, status, soundPlayer, &form);
    ringing->SetViewFactory(AlarmShownFormFactory(*ringing, soundPlayer, &form));
    QObject::connect(ringing, &TAlarmList::AlarmsChanged, alarms, &TAlarmsPage::FillAlarmList);
    QObject::connect(ringing, &TAlarmList::OneTimeAlarmRemoved, alarms,
                     &TAlarmsPage::OneTimeAlarmRemoved);
    auto *notifier = new TAlarmNotifier(&form);
    NotifyRingingAlarms(*ringing, *notifier);
    // A suspended computer wakes a little before the next alarm. The check
    // and the need of the alarm step (looked at after every user event and
    // call) follow the alarms, so the wake-up follows every change of them
    // and of the clock; nothing is sent while it stays the same.
    auto *wake = new TAlarmWake(&TAlarmWake::PlatformWakers, &form);
    const auto wakeAsSet = [&document, wake] {
        wake->SetEnabled(ReadSettings(document).WakeForAlarms);
        wake->Follow(NextAlarmUtcMs(*document.Alarm()));
    };
    // Started after the window is up: the helper is a program of its own.
    QTimer::singleShot(0, wake, wakeAsSet);
    QObject::connect(&form, &TMainForm::SettingsChanged, wake, wakeAsSet);
    QObject::connect(wake, &TAlarmWake::StateChanged, &form, [&form, wake] {
        form.SetAlarmWakeState(wake->Works(),
                               wake->Works() ? wake->Description() : wake->Problem());
    });
    // Each check looks at every occasion since the last one: due ones ring;
    // what came due while nothing checked (the computer slept, the program
    // did not run, a tick came late) rings when just late, else is told and marked.
    const auto checkAlarms = [&document, ringing, notifier, alarms, wake] {
        const std::vector<TMissedAlarm> missed = CheckAlarms(document, *ringing);
        for (const TMissedAlarm &m : missed)
            notifier->NotifyMissed(m.Alarm->Title(), m.Occasion);
        if (!missed.empty())
            alarms->FillAlarmList();
        wake->Follow(NextAlarmUtcMs(*document.Alarm()));
    };
    form.SetMainTickStep(TMainTickStep::CheckAlarms, checkAlarms);
    // What came due since the last run, at once.
    checkAlarms();
    QObject::connect(&services.Sleep, &TSleepWatch::Woke, alarms,
                     [checkAlarms](qint64) { checkAlarms(); });
    // While an alarm rings the lid or the idle timer does not suspend the computer.
    TSleepWatch &sleep = services.Sleep;
    const auto blockWhileRinging = [&sleep, ringing] { sleep.BlockSleep(ringing->Count() > 0); };
    QObject::connect(ringing, &TAlarmList::Activated, &form, blockWhileRinging);
    QObject::connect(ringing, &TAlarmList::Finished, &form, blockWhileRinging);
    form.SetMainTickNeed(TMainTickStep::CheckAlarms, [&document, ringing, wake] {
        wake->Follow(NextAlarmUtcMs(*document.Alarm()));
        return MsUntilAlarmsCheck(document, *ringing);
    });
    // Calls from outside snooze and stop what rings; what they change shows here.
    form.RemoteService().SetRinging(ringing);
    QObject::connect(&form.RemoteService(), &TBusService::AlarmsEdited, alarms,
                     &TAlarmsPage::FillAlarmList);
    form.SetRefreshStep(TMainForm::TRefreshStep::UpdateAlarmButtons,
                        [alarms] { alarms->UpdateAlarmButtons(); });
    form.SetRefreshStep(TMainForm::TRefreshStep::FillAlarmList,
                        [alarms] { alarms->FillAlarmList(); });
    form.SetToolAction(TMainForm::TToolAction::AddAlarm, [alarms] { alarms->NewAlarm(); });
}

void WireWorkTimers(TMainForm &form)
{
    const TServices &services = form.Services();
    TXMLConfigType &document = services.Document;

    // Timers still running in the file were left so by a run that ended
    // without its exit steps: they are stopped once, here at the start. What
    // the user starts from now on (from the tray, before the window was ever
    // shown) is never stopped by a showing.
    StopAllProjects(*document.WorkTime());

    // Work timers: the page with the process list of the run, its three steps of the
    // main tick, its part of the first showing and the input activity watch. At exit
    // every running session is recorded before the document is saved, so the history
    // holds what the totals hold.
    auto *workTimer =
        new TWorkTimerPage(document, std::make_unique<TProcessControl>(), *form.HelpForm());
    form.SetPageContent(TMainForm::WorkTimerPage, workTimer);
    // Its digits change only while a timer runs, which the counting step's
    // need keeps ticking.
    form.SetPageTickNeed(TMainForm::WorkTimerPage, [] { return qint64{-1}; });
    auto *activityHook = new TActivityHook(PlatformActivitySources, &form);
    form.SetMainTickStep(TMainTickStep::CountWorkSecond, [&document, workTimer] {
        CountWorkSecond(*document.WorkTime());
        workTimer->RefreshTimingInfo();
    });
    // Time away while a timer started by hand runs: asked about at the first
    // input after it; the answer may take it off the timers.
    auto awayWatch = std::make_shared<TAwayWatch>();
    auto awayMinutes = std::make_shared<int>(ReadSettings(document).AwayQuestionMinutes);
    // The question's window is made when first needed; it is wired below, once
    // the tray it refreshes exists.
    auto awayQuestion = std::make_shared<TLazyWindow<TAwayQuestionForm>>(nullptr);
    QObject::connect(&form, &TMainForm::SettingsChanged, workTimer, [&document, awayMinutes] {
        *awayMinutes = ReadSettings(document).AwayQuestionMinutes;
    });
    form.SetMainTickStep(
        TMainTickStep::EvaluateAutomaticTimers,
        [&document, workTimer, activityHook, awayWatch, awayMinutes, awayQuestion] {
            const IXMLWorkTimeType workTime = document.WorkTime();
            activityHook->RetryHook();
            // Without a watch no input would end an absence: nothing is asked.
            const int minutes = activityHook->SourceDescription().isEmpty() ? 0 : *awayMinutes;
            // Sampling the idle time is a round trip to the display server or the
            // desktop: each second only while an automatic timer runs on it, else
            // only when the away watch needs a sample.
            if (HasAutomaticTimers(*workTime) ||
                awayWatch->WantsSample(activityHook->Activity(), minutes))
                activityHook->PollActivity();
            EvaluateAutomaticTimers(*workTime, workTimer->Processes(), activityHook->Activity());
            if (const std::optional<TAbsence> absence =
                    awayWatch->Check(*workTime, activityHook->Activity(), minutes))
                (*awayQuestion)->Ask(AwayQuestionText(*absence));
        });
    // The tray lists the recent timers to start and stop, and shows which run.
    auto *trayTimers = new TTrayTimers(
        *form.TrayIcon(), *form.TrayMenu(), form.TrayTimersPlace(), document,
        [workTimer](const IXMLProjectType &project) { workTimer->StartStopProject(project); });
    form.SetMainTickStep(TMainTickStep::RefreshProjectIcons, [workTimer, trayTimers] {
        workTimer->RefreshProjectIcons();
        trayTimers->Refresh();
    });
    // A timer started, stopped or booked by a call from outside.
    QObject::connect(&form.RemoteService(), &TBusService::TimersEdited, workTimer,
                     [workTimer, trayTimers] {
                         workTimer->RefreshTimingInfo();
                         workTimer->RefreshProjectIcons();
                         trayTimers->Refresh();
                     });
    *awayQuestion = TLazyWindow<TAwayQuestionForm>([&form, awayWatch, workTimer, trayTimers] {
        auto *question = new TAwayQuestionForm(&form);
        QObject::connect(question, &TAwayQuestionForm::Answered, workTimer,
                         [awayWatch, workTimer, trayTimers](TAwayAnswer answer) {
                             awayWatch->Answer(answer);
                             workTimer->RefreshTimingInfo();
                             workTimer->RefreshProjectIcons();
                             trayTimers->Refresh();
                         });
        return question;
    });
    // Counting, the activity watch, the icons and the tray: every second while
    // a timer runs or an automatic one may start, else nothing.
    const auto workTimersNeed = [&document] {
        return WorkTimersNeedEverySecond(*document.WorkTime()) ? qint64{0} : qint64{-1};
    };
    form.SetMainTickNeed(TMainTickStep::CountWorkSecond, workTimersNeed);
    form.SetMainTickNeed(TMainTickStep::EvaluateAutomaticTimers, workTimersNeed);
    form.SetMainTickNeed(TMainTickStep::RefreshProjectIcons, workTimersNeed);
    form.SetRefreshStep(TMainForm::TRefreshStep::RebuildProjectList,
                        [workTimer] { workTimer->RebuildProjectList(); });
    form.SetRefreshStep(TMainForm::TRefreshStep::UpdateProjectButtons,
                        [workTimer] { workTimer->UpdateProjectButtons(); });
    // Sessions shared with the user's other computers through a folder: this
    // computer's file is written with every save (its records get their ids
    // first, so they are in the saved document too), the others' are read
    // when the folder changes.
    auto *shared = new TSharedSessionsWatch(workTimer);
    workTimer->SetSharedSessions(shared);
    const auto shareAsSet = [&document, shared] {
        const TSettings settings = ReadSettings(document);
        shared->SetFolder(settings.SharedFolder.trimmed(), EffectiveComputerName(settings));
        if (shared->Active()) {
            EnsureRecordIds(*document.WorkTime());
            shared->WriteOwn(*document.WorkTime());
        }
    };
    QObject::connect(shared, &TSharedSessionsWatch::Problem, &services.Status,
                     &TStatusMessage::Show);
    shareAsSet();
    QObject::connect(&form, &TMainForm::SettingsChanged, shared, shareAsSet);
    // This computer's finished sessions published to a CalDAV calendar after
    // each save; what was sent is remembered beside the document.
    auto *calendar = new TCalendarPublishing(
        services.Paths.DataDir + QStringLiteral("Calendar.json"), workTimer);
    const auto publishAsSet = [&document, calendar] {
        const TSettings settings = ReadSettings(document);
        calendar->SetCalendar(settings.CalendarUrl.trimmed(), settings.CalendarUser.trimmed(),
                              EffectiveComputerName(settings));
        if (calendar->Active()) {
            EnsureRecordIds(*document.WorkTime());
            calendar->Publish(*document.WorkTime());
        }
    };
    QObject::connect(calendar, &TCalendarPublishing::Problem, &services.Status,
                     &TStatusMessage::Show);
    QObject::connect(calendar, &TCalendarPublishing::Finished, &form,
                     [&form, calendar] { form.SetCalendarStatus(calendar->StatusText()); });
    QObject::connect(calendar, &TCalendarPublishing::Problem, &form,
                     [&form, calendar] { form.SetCalendarStatus(calendar->StatusText()); });
    publishAsSet();
    QObject::connect(&form, &TMainForm::SettingsChanged, calendar, publishAsSet);
    QObject::connect(&form, &TMainForm::CalendarPasswordGiven, calendar,
                     [&document, &services, calendar](const QString &password) {
                         const TSettings settings = ReadSettings(document);
                         calendar->SetPassword(password);
                         StoreCalendarPassword(settings.CalendarUrl.trimmed(),
                                               settings.CalendarUser.trimmed(), password, calendar,
                                               [&services](const QString &error) {
                                                   if (!error.isEmpty())
                                                       services.Status.Show(error);
                                               });
                     });
    // The data file outlives the window.
    const QPointer<TSharedSessionsWatch> sharing(shared);
    const QPointer<TCalendarPublishing> publishing(calendar);
    services.DataFile.AddSaveHooks(
        [&document, sharing, publishing] {
            if ((sharing && sharing->Active()) || (publishing && publishing->Active()))
                EnsureRecordIds(*document.WorkTime());
        },
        [&document, sharing, publishing] {
            if (sharing)
                sharing->WriteOwn(*document.WorkTime());
            if (publishing)
                publishing->Publish(*document.WorkTime());
        });
    form.SetToolAction(TMainForm::TToolAction::AddWorkTimer,
                       [workTimer] { workTimer->NewProject(); });
    form.SetToolAction(TMainForm::TToolAction::WorkReports,
                       [workTimer] { workTimer->ShowWorkReports(); });
    activityHook->SetMainWindow(&form);
    workTimer->SetInputActivity(&activityHook->Activity());
    const auto showActivitySource = [&form, workTimer, activityHook] {
        workTimer->SetActivitySource(activityHook->SourceDescription(),
                                     activityHook->TellsKindsApart());
        form.SetActivityWatched(!activityHook->SourceDescription().isEmpty());
    };
    QObject::connect(activityHook, &TActivityHook::SourceChanged, workTimer, showActivitySource);
    activityHook->SetHook();
    showActivitySource();
    form.SetUnsetHook([&document, activityHook] {
        activityHook->UnsetHook();
        RecordRunningSessions(*document.WorkTime());
    });
    form.SetCheckpoint(
        [&document] { CheckpointRunningSessions(*document.WorkTime(), Clock().UtcMSecs()); });
    // The time asleep is never work: the sessions end when the sleep begins,
    // and input from before it is no reason to count after it.
    TSleepWatch &sleep = services.Sleep;
    QObject::connect(&sleep, &TSleepWatch::AboutToSleep, workTimer, [&document, workTimer] {
        EndSessionsAtSleep(*document.WorkTime(), Clock().UtcMSecs());
        workTimer->RefreshTimingInfo();
    });
    QObject::connect(&sleep, &TSleepWatch::Woke, workTimer,
                     [&document, workTimer, activityHook](qint64 sleptAtUtcMs) {
                         activityHook->ForgetActivity();
                         EndSessionsAtSleep(*document.WorkTime(), sleptAtUtcMs);
                         workTimer->RefreshTimingInfo();
                     });
}

void WireWorldTime(TMainForm &form)
{
    const TServices &services = form.Services();
    TXMLConfigType &document = services.Document;
    const TDataPaths &paths = services.Paths;

    // World time: the zone list is read once, when first needed.
    auto *worldTime =
        new TWorldTimePage([] { return std::make_unique<TRegistryTimeZones>(); }, document, paths);
    form.SetPageContent(TMainForm::WorldTimePage, worldTime);
    // The clocks show seconds.
    form.SetPageTickNeed(TMainForm::WorldTimePage,
                         [worldTime] { return worldTime->HasClocks() ? qint64{0} : qint64{-1}; });
    form.SetMainTickStep(TMainTickStep::UpdateWorldClockTimes,
                         [worldTime] { worldTime->UpdateWorldClockTimes(); });
    form.SetMainTickStep(TMainTickStep::UpdateSelectedClock,
                         [worldTime] { worldTime->UpdateSelectedClock(); });
    // Shown only in the main window, which keeps the tick going while on screen.
    form.SetMainTickNeed(TMainTickStep::UpdateWorldClockTimes, [] { return qint64{-1}; });
    form.SetMainTickNeed(TMainTickStep::UpdateSelectedClock, [] { return qint64{-1}; });
    form.SetRefreshStep(TMainForm::TRefreshStep::FillWorldClockList,
                        [worldTime] { worldTime->FillWorldClockList(); });
    form.SetRefreshStep(TMainForm::TRefreshStep::UpdateSelectedClock,
                        [worldTime] { worldTime->UpdateSelectedClock(); });
    form.SetToolAction(TMainForm::TToolAction::AddWorldClock,
                       [worldTime] { worldTime->NewWorldClock(); });
    form.SetToolAction(TMainForm::TToolAction::TimeZones,
                       [worldTime] { worldTime->ShowTimeZoneMap(); });
}

void WireTimeSync(TMainForm &form)
{
    const TServices &services = form.Services();
    TXMLConfigType &document = services.Document;
    const TDataPaths &paths = services.Paths;
    TStatusMessage &status = services.Status;

    // Time sync: the engine is made with the window and ended with it; ending
    // it cuts a running request short and waits for its worker.
    const IXMLTimeSyncType syncSettings = document.TimeSync();
    auto *engine = new TTimeSync(EffectiveTimeServer(ReadSyncSettings(*syncSettings).TimeServer),
                                 CreateClockSetter(), status, SntpReceiveTimeoutMs, &form);
    auto *timeSync = new TTimeSyncPage(*engine, document, paths.AssetsDir);
    form.SetPageContent(TMainForm::TimeSyncPage, timeSync);
    // Its clocks run on a task of their own while the page is on screen.
    form.SetPageTickNeed(TMainForm::TimeSyncPage, [] { return qint64{-1}; });
    form.SetSyncDisplay({[timeSync] { timeSync->UpdateSyncClocks(); },
                         [timeSync] { return timeSync->MsUntilClocksChange(); },
                         [timeSync] { timeSync->AnimateSyncStrip(); },
                         [timeSync] { return timeSync->StripShown(); }});
    // A request that starts or ends shows at once, and the strip runs while it lasts.
    QObject::connect(engine, &TTimeSync::StatusChanged, &form, [&form, timeSync] {
        timeSync->UpdateSyncClocks();
        form.SyncDisplayChanged();
    });
    form.SetMainTickStep(TMainTickStep::CheckSyncSchedule,
                         [timeSync] { timeSync->CheckSyncSchedule(); });
    form.SetMainTickNeed(TMainTickStep::CheckSyncSchedule,
                         [timeSync] { return timeSync->MsUntilSyncCheck(); });
    QObject::connect(engine, &TTimeSync::OnSynchronized, timeSync, &TTimeSyncPage::SyncCompleted);
    // A failure spaces the schedule's attempts out; a wake may bring the network back.
    QObject::connect(timeSync, &TTimeSyncPage::ScheduleChanged, &services.Scheduler,
                     &TScheduler::Realign);
    QObject::connect(&services.Sleep, &TSleepWatch::Woke, timeSync,
                     &TTimeSyncPage::NetworkMayBeBack);
    QObject::connect(timeSync, &TTimeSyncPage::ProblemReported, &status, &TStatusMessage::Show);
    // A server changed in the options is asked from the next request on.
    QObject::connect(&form, &TMainForm::SettingsChanged, engine, [engine, syncSettings] {
        engine->SetServer(EffectiveTimeServer(ReadSyncSettings(*syncSettings).TimeServer));
    });
    // Test runs never set the clock and so need not ask who keeps it.
    if (engine->ClockSetter().Name() != QLatin1String("fake")) {
        auto *systemTime = new TSystemTimeState({}, timeSync);
        QObject::connect(systemTime, &TSystemTimeState::Changed, timeSync,
                         &TTimeSyncPage::SetSystemSync);
    }
}

void WireStopwatch(TMainForm &form)
{
    // Stop watch: its window is made when first asked for (a run that never
    // shows it does not pay for it) and lives as long as the main window.
    auto stopwatch = std::make_shared<QPointer<TStopwatchForm>>();
    QObject::connect(&form, &QObject::destroyed, [stopwatch] { delete stopwatch->data(); });
    form.SetToolAction(TMainForm::TToolAction::StopWatch, [&form, stopwatch] {
        if (!*stopwatch)
            *stopwatch = new TStopwatchForm(&form);
        (*stopwatch)->ShowStopwatch();
    });
}

} // namespace

// The one place where the tools plug into the main window. Each tool has its
// function above: create the tool's page content and windows, then install
// its operations.
//
//   form.SetPageContent(TMainForm::AlarmsPage, new TAlarmsPage(...));
//   form.SetMainTickStep(TMainTickStep::CheckAlarms, [] { ... });
//   form.SetRefreshStep(TMainForm::TRefreshStep::FillAlarmList, [] { ... });
//   form.SetToolAction(TMainForm::TToolAction::AddAlarm, [] { ... });
//
// Steps, refresh steps and actions not installed simply do not run, and their
// menu items stay disabled. Link the tool's libraries to brisken_shell in
// app/CMakeLists.txt.
void WireTools(TMainForm &form, TMainForm::TPage startupPage, TToolsPart part)
{
    using TWiring = void (*)(TMainForm &);
    // By page, in the order of TMainForm::TPage.
    static constexpr std::array<TWiring, TMainForm::PageCount> PageTools = {
        WireWorkTimers, WireAlarms, WireWorldTime, WireSounds, WireTimeSync};
    if (part == TToolsPart::StartupPage) {
        WireSoundOutput(form);
        PageTools.at(static_cast<size_t>(startupPage))(form);
        return;
    }
    for (int page = 0; page < TMainForm::PageCount; ++page)
        if (page != startupPage)
            PageTools.at(static_cast<size_t>(page))(form);
    WireStopwatch(form);
}
