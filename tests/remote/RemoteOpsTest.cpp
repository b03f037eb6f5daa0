// What can be asked of the program from outside, on a document of its own:
// each call does what the window does, and each bad call is refused by name
// with the document byte for byte as it was.
#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/LocalTimesU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "remote/RemoteOpsU.h"
#include "remote/RemoteStatusU.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The test framework builds a new fixture for each test, so every test starts from the same
// document and clock, and what one test changes is gone for the next.
class RemoteOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The file stays empty. It only has to exist under an absolute path, since these tests
        // check how a sound path is accepted and stored and never listen to it.
        m_sound = m_dir.filePath(QStringLiteral("bell.wav"));
        QFile f(m_sound);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Wednesday 2026-03-18, 12:00 local = UTC.
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 3, 18), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        // The tests address the timers by position: 0 is Report, stopped with 600 s, 1 and 2 are
        // the two Twins, and 3 is Drawing, already running with 30 s in its session and 90 s in
        // total. Tea's time is a day number with a fraction: 46099 is 18 March 2026 and 0.7 of a
        // day is 16.8 hours, so it is due at 16:48, still ahead of the noon the clock shows.
        m_doc = ParseConfig("<Config><WorkTime>"
                            "<Project><Title>Report</Title><Kind>0</Kind><MouseActivity>0</"
                            "MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status>"
                            "<TimeWorked>0</TimeWorked><TimeNow>600</TimeNow></Project>"
                            "<Project><Title>Twin</Title><Kind>0</Kind><MouseActivity>0</"
                            "MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status>"
                            "<TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project>"
                            "<Project><Title>Twin</Title><Kind>0</Kind><MouseActivity>0</"
                            "MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status>"
                            "<TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project>"
                            "<Project><Title>Drawing</Title><Kind>1</Kind><MouseActivity>0</"
                            "MouseActivity><KeybActivity>1</KeybActivity><Status>1</Status>"
                            "<TimeWorked>30</TimeWorked><TimeNow>90</TimeNow></Project>"
                            "</WorkTime><Alarm>"
                            "<AlarmInfo><Title>Tea</Title><Time>46099.7</Time><Sound/>"
                            "<Occurence><Kind>0</Kind></Occurence></AlarmInfo>"
                            "</Alarm></Config>");
    }
    IXMLProjectType Timer(int index) { return m_doc->WorkTime()->Project(index); }
    // The last argument is the program's own sound, stored when the alarm names none. Like the
    // other calls here it returns an empty optional on success and the refusal otherwise, which is
    // why success is tested with a FALSE check.
    TRemoteResult Add(const TNewAlarm &alarm) { return AddAlarm(*m_doc->Alarm(), alarm, m_sound); }

    QTemporaryDir m_dir;
    QString m_sound;
    TManualClock m_clock;
    // Keeps a reference to the clock, so it must be declared after it: members are destroyed in
    // reverse order, and the override ends while the clock still exists.
    TClockOverride m_override{m_clock};
    IXMLConfigType m_doc;
};

// Every bad call: its refusal's name, and not a byte of the document changed.
TEST_F(RemoteOpsTest, BadCallsAreRefusedByNameAndChangeNothing)
{
    const QString control = QStringLiteral("Tea\ntime");
    const QString tooLong(201, QLatin1Char('x'));
    // Each call is stored and run later in the loop, so the document can be saved just before it.
    // The lambdas capture by reference, so the two titles above must outlive the table. The
    // amounts are chosen against Report's 600 s: -601 would leave -1, and 2'147'483'647 is already
    // the largest 32-bit int, so adding 600 would overflow.
    const struct {
        const char *Name;
        const char *Refusal;
        std::function<TRemoteResult()> Call;
    } cases[] = {
        {"start an unknown timer", "UnknownTimer",
         [&] {
             return ActOnTimer(*m_doc->WorkTime(), QStringLiteral("Nope"), TTimerAction::Start);
         }},
        {"two timers of one title", "AmbiguousTitle",
         [&] {
             // Both Twins match, so the title does not say which one is meant. The call is refused
             // instead of taking the first.
             return ActOnTimer(*m_doc->WorkTime(), QStringLiteral("Twin"), TTimerAction::Start);
         }},
        {"an automatic timer stopped by hand", "AutomaticTimer",
         [&] {
             // Drawing is running, so there would be something to stop. It is refused for its
             // kind, not for its state.
             return ActOnTimer(*m_doc->WorkTime(), QStringLiteral("Drawing"), TTimerAction::Stop);
         }},
        {"a title with a line break", "InvalidTitle",
         [&] { return ActOnTimer(*m_doc->WorkTime(), control, TTimerAction::Toggle); }},
        {"a title the window would not take", "InvalidTitle",
         [&] { return BookTime(*m_doc->WorkTime(), tooLong, 60); }},
        {"book nothing", "InvalidAmount",
         [&] { return BookTime(*m_doc->WorkTime(), QStringLiteral("Report"), 0); }},
        {"book below zero", "InvalidAmount",
         [&] { return BookTime(*m_doc->WorkTime(), QStringLiteral("Report"), -601); }},
        {"book past the counter", "InvalidAmount",
         [&] { return BookTime(*m_doc->WorkTime(), QStringLiteral("Report"), 2'147'483'647); }},
        {"an alarm at 24:00", "InvalidTime",
         [&] {
             // The hours of a day end at 23. Midnight is not accepted under this spelling.
             return Add({QStringLiteral("24:00"), QStringLiteral("Late"), {}, {}});
         }},
        {"an alarm at noon-ish", "InvalidTime",
         [&] {
             return Add({QStringLiteral("noon"), QStringLiteral("Late"), {}, {}});
         }},
        {"an alarm at 7:5", "InvalidTime",
         [&] {
             // The minutes need two digits. A single digit for the hour is fine, as 6:30 shows in
             // the test of added alarms.
             return Add({QStringLiteral("7:5"), QStringLiteral("Late"), {}, {}});
         }},
        {"an alarm without a title", "InvalidTitle",
         [&] {
             // The title is not empty but holds only blanks, which counts as having none.
             return Add({QStringLiteral("07:00"), QStringLiteral("  "), {}, {}});
         }},
        {"an alarm titled with an escape", "InvalidTitle",
         [&] {
             // The hex escape ends at the bracket, which is no hex digit, so the title holds the
             // escape character followed by plain text.
             return Add({QStringLiteral("07:00"), QStringLiteral("a\x1b[2Jb"), {}, {}});
         }},
        {"an alarm on no day", "InvalidRepeat",
         [&] {
             // One unknown day spoils the whole list: the valid mon is not taken on its own.
             return Add(
                 {QStringLiteral("07:00"), QStringLiteral("Gym"), QStringLiteral("mon,xyz"), {}});
         }},
        {"an alarm with a relative sound", "InvalidSound",
         [&] {
             // A file of this name does exist in the test's directory, but a relative path does
             // not say which directory is meant.
             return Add(
                 {QStringLiteral("07:00"), QStringLiteral("Gym"), {}, QStringLiteral("bell.wav")});
         }},
        {"an alarm with a sound that is missing", "InvalidSound",
         [&] {
             // The path is absolute, so it passes the check above, but nothing was ever written
             // there.
             return Add({QStringLiteral("07:00"),
                         QStringLiteral("Gym"),
                         {},
                         m_dir.filePath(QStringLiteral("gone.wav"))});
         }},
        {"an alarm with a text file for a sound", "InvalidSound",
         [&] {
             // This is the path of the temporary directory itself: absolute and existing, but not
             // a sound file.
             return Add({QStringLiteral("07:00"), QStringLiteral("Gym"), {}, m_dir.path()});
         }},
        {"switch off an unknown alarm", "UnknownAlarm",
         [&] { return SetAlarmEnabledByTitle(*m_doc->Alarm(), QStringLiteral("Coffee"), false); }},
        {"delete an unknown alarm", "UnknownAlarm",
         [&] { return DeleteAlarmByTitle(*m_doc->Alarm(), QStringLiteral("Coffee")); }},
    };
    for (const auto &c : cases) {
        // Taken anew for each case, so a change is blamed on the call that made it.
        const QByteArray before = ConfigToFileBytes(*m_doc);
        const TRemoteResult result = c.Call();
        // Must be an ASSERT because the next lines dereference the result. An empty one means the
        // call was carried out, and the test then ends without running the remaining cases.
        ASSERT_TRUE(result.has_value()) << c.Name;
        EXPECT_EQ(result->Name.toStdString(), c.Refusal) << c.Name;
        EXPECT_FALSE(result->Message.isEmpty()) << c.Name;
        EXPECT_EQ(ConfigToFileBytes(*m_doc), before) << c.Name;
    }
    // Snooze or stop with nothing ringing (or the alarms not wired yet).
    const auto nothing = EndRinging(nullptr, true);
    // std::get throws when the variant holds the other alternative, so the type is settled before
    // the name is read.
    ASSERT_TRUE(std::holds_alternative<TRemoteRefusal>(nothing));
    EXPECT_EQ(std::get<TRemoteRefusal>(nothing).Name, QStringLiteral("NothingRinging"));
}

// Start, stop and toggle do what the button does; a start of a running timer
// or a stop of a stopped one changes nothing.
TEST_F(RemoteOpsTest, TimersStartStopAndToggleAsTheButtonDoes)
{
    const IXMLWorkTimeType workTime = m_doc->WorkTime(); // held: bindings live while held
    TXMLWorkTimeType &timers = *workTime;
    bool running = false;
    // The last argument receives the timer's state after the call. It may be left out, as the
    // second start below does.
    EXPECT_FALSE(ActOnTimer(timers, QStringLiteral("Report"), TTimerAction::Start, &running));
    EXPECT_TRUE(running);
    EXPECT_EQ(Timer(0)->Status(), 1);
    // Time passes in two steps: the clock moves on, then the timers count one second. Moving the
    // clock alone would leave the totals as they were.
    m_clock.Advance(1000);
    CountWorkSecond(timers);
    const QByteArray started = ConfigToFileBytes(*m_doc);
    EXPECT_FALSE(ActOnTimer(timers, QStringLiteral("Report"), TTimerAction::Start));
    EXPECT_EQ(ConfigToFileBytes(*m_doc), started) << "a second start begins no new session";
    m_clock.Advance(1000);
    CountWorkSecond(timers);
    // The timer is running, so Toggle means stop here, and the state it reports is false.
    EXPECT_FALSE(ActOnTimer(timers, QStringLiteral("Report"), TTimerAction::Toggle, &running));
    EXPECT_FALSE(running);
    // Start, repeated start and toggle make up a single session. The ASSERT is about the history,
    // the next line about the total: 600 s and two counted seconds give 602.
    ASSERT_EQ(Timer(0)->WorkSessions()->Count(), 1);
    EXPECT_EQ(Timer(0)->TimeNow(), 602);
    // Saved after the session was closed, so a second stop that added another session or moved its
    // end would show up in the bytes.
    const QByteArray stopped = ConfigToFileBytes(*m_doc);
    EXPECT_FALSE(ActOnTimer(timers, QStringLiteral("Report"), TTimerAction::Stop));
    EXPECT_EQ(ConfigToFileBytes(*m_doc), stopped);
}

// Stop without a title: the timers started by hand; an automatic one follows its programs.
TEST_F(RemoteOpsTest, StopAllStopsTheManualTimers)
{
    const IXMLWorkTimeType workTime = m_doc->WorkTime(); // held: bindings live while held
    TXMLWorkTimeType &timers = *workTime;
    ASSERT_FALSE(ActOnTimer(timers, QStringLiteral("Report"), TTimerAction::Start));
    m_clock.Advance(5000);
    // The clock has already moved by all five seconds. The count still goes one second per call.
    for (int i = 0; i < 5; ++i)
        CountWorkSecond(timers);
    // The result names the timers that were stopped, so neither the idle Twins nor the running
    // Drawing appear in it.
    EXPECT_EQ(StopManualTimers(timers), QStringList{QStringLiteral("Report")});
    EXPECT_EQ(Timer(0)->Status(), 0);
    EXPECT_EQ(Timer(0)->WorkSessions()->Count(), 1);
    EXPECT_EQ(Timer(3)->Status(), 1);
    // With no manual timer left running, a repeated call has nothing to name, even though Drawing
    // still runs.
    EXPECT_TRUE(StopManualTimers(timers).isEmpty());
}

// Booking changes the total as Adjust Timer does: one adjustment, and the
// history still adds up to the total.
TEST_F(RemoteOpsTest, BookingIsAnAdjustment)
{
    const IXMLWorkTimeType workTime = m_doc->WorkTime(); // held: bindings live while held
    TXMLWorkTimeType &timers = *workTime;
    // The amount is in seconds and is added to the total: 600 + 5400 = 6000, and the booking below
    // takes it to 5100.
    EXPECT_FALSE(BookTime(timers, QStringLiteral("Report"), 5400));
    EXPECT_FALSE(BookTime(timers, QStringLiteral("Report"), -900));
    EXPECT_EQ(Timer(0)->TimeNow(), 600 + 5400 - 900);
    const std::vector<TWorkAdjustment> adjustments = ReadAdjustments(*Timer(0));
    // Guards the two indexed reads below. The adjustments come back in the order they were booked.
    ASSERT_EQ(adjustments.size(), 2u);
    EXPECT_EQ(adjustments[0].Seconds, 5400);
    EXPECT_EQ(adjustments[1].Seconds, -900);
    // Exactly the 5100 s that are left, so this is the lowest total allowed. One second more would
    // be refused, as -601 is for a total of 600.
    EXPECT_FALSE(BookTime(timers, QStringLiteral("Report"), -5100)) << "down to zero is fine";
    EXPECT_EQ(Timer(0)->TimeNow(), 0);
}

// An alarm asked for by time of day rings at its next such moment, with the
// recurrence asked for, and the program's own sound unless another is named.
TEST_F(RemoteOpsTest, AlarmsAreAddedAtTheirNextMoment)
{
    // The days follow from the clock, Wednesday the 18th at 12:00. 13:15 is still ahead and stays
    // on the 18th, 07:00 has passed and moves to the 19th, and 12:00 is not later than now, so it
    // moves too. The weekend alarm also gets the 19th, a Thursday: the stored moment is the next
    // such time of day, whatever the repeat says. The flags in the last row start with Sunday, and
    // its words show that short and full day names and capitals are accepted.
    const struct {
        const char *Time;
        const char *Repeat;
        TAlarmKind Kind;
        TWeekdays Days;
        int Day; // of March 2026
    } cases[] = {
        {"13:15", "", TAlarmKind::Once, WeekdayPreset(TAlarmKind::EveryDay), 18},
        {"07:00", "once", TAlarmKind::Once, WeekdayPreset(TAlarmKind::EveryDay), 19},
        {"12:00", "daily", TAlarmKind::EveryDay, WeekdayPreset(TAlarmKind::EveryDay), 19},
        {"6:30", "Workdays", TAlarmKind::Workdays, WeekdayPreset(TAlarmKind::Workdays), 19},
        {"9:00", "weekend", TAlarmKind::Weekend, WeekdayPreset(TAlarmKind::Weekend), 19},
        {"18:45", "mon,wed,Friday", TAlarmKind::Custom,
         TWeekdays{false, true, false, true, false, true, false}, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Time);
        // Leaves the alarm of this case alone in the list, so it is found at index 0.
        m_doc->Alarm()->Clear();
        ASSERT_FALSE(
            Add({QLatin1String(c.Time), QStringLiteral("Gym"), QLatin1String(c.Repeat), {}}));
        ASSERT_EQ(m_doc->Alarm()->Count(), 1);
        const TAlarmRecord r = ReadAlarm(*m_doc->Alarm()->AlarmInfo(0));
        EXPECT_EQ(r.Title, QStringLiteral("Gym"));
        // No sound was named, so the program's own was filled in.
        EXPECT_EQ(r.Sound, m_sound);
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.Days, c.Days);
        // This format reads hours of one or two digits, so 6:30 and 13:15 both parse.
        const QTime time = QTime::fromString(QLatin1String(c.Time), QStringLiteral("H:mm"));
        // Moments are fractions of a day in floating point. Comparing them as milliseconds keeps
        // rounding in the last digits from failing the test.
        EXPECT_EQ(DateTimeToMSecs(*r.Time),
                  DateTimeToMSecs(EncodeDateTime(QDate(2026, 3, c.Day), time)));
    }
    const QString own = m_dir.filePath(QStringLiteral("own.mp3"));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_FALSE(Add({QStringLiteral("08:00"), QStringLiteral("Own"), {}, own}));
    // The last case of the loop left its alarm in the list, so this one stands at index 1.
    EXPECT_EQ(m_doc->Alarm()->AlarmInfo(1)->Sound(), own);
}

// Switched off, an alarm keeps everything but rings never; on again, it does.
TEST_F(RemoteOpsTest, AlarmsSwitchOffAndOnAndGo)
{
    const IXMLAlarmType list = m_doc->Alarm();
    TXMLAlarmType &alarms = *list;
    const IXMLAlarmInfoType tea = alarms.AlarmInfo(0);
    const TDateTime now = Clock().Now();
    // Shows that Tea has a next moment to lose, so the missing one after switching it off means
    // something.
    ASSERT_TRUE(NextAlarmMoment(*tea, now));
    EXPECT_FALSE(SetAlarmEnabledByTitle(alarms, QStringLiteral("Tea"), false));
    EXPECT_FALSE(AlarmEnabled(*tea));
    EXPECT_FALSE(NextAlarmMoment(*tea, now));
    // One is a whole day here, so the range reaches noon tomorrow and includes Tea's 16:48. Only
    // the switch can keep it from being found.
    EXPECT_FALSE(LastOccasionBetween(*tea, now, now + 1));
    EXPECT_TRUE(ConfigToFileBytes(*m_doc).contains("<Disabled>1</Disabled>"));
    EXPECT_FALSE(SetAlarmEnabledByTitle(alarms, QStringLiteral("Tea"), true));
    EXPECT_TRUE(AlarmEnabled(*tea));
    // Switching on removes the element instead of writing a 0, so the alarm is stored as if it had
    // never been off.
    EXPECT_FALSE(ConfigToFileBytes(*m_doc).contains("Disabled")) << "nothing left behind";
    ASSERT_TRUE(NextAlarmMoment(*tea, now));
    EXPECT_FALSE(DeleteAlarmByTitle(alarms, QStringLiteral("Tea")));
    EXPECT_EQ(alarms.Count(), 0);
}

// Snooze and stop from outside end what rings, as the window's buttons do.
TEST_F(RemoteOpsTest, RingingAlarmsAreSnoozedOrStopped)
{
    const TDataPaths paths;
    TStatusMessage status;
    TFakeSoundBackend backend;
    TSoundPlayer player;
    player.SetBackend(&backend);
    TAlarmList ringing(*m_doc, paths, status, player);
    const IXMLAlarmInfoType tea = m_doc->Alarm()->AlarmInfo(0);
    // Makes Tea ring directly, without waiting for the clock to reach 16:48.
    ringing.Activate(tea, tea->Time());
    auto snoozed = EndRinging(&ringing, true);
    ASSERT_TRUE(std::holds_alternative<QStringList>(snoozed));
    EXPECT_EQ(std::get<QStringList>(snoozed), QStringList{QStringLiteral("Tea")});
    // The alarm itself is moved, and the interval is counted from its own 16:48, not from the noon
    // on the clock.
    EXPECT_EQ(DateTimeToMSecs(tea->Time()), DateTimeToMSecs(46099.7 + SnoozeInterval));
    // The snooze ended the ringing, so the alarm must ring again before there is anything to stop.
    ringing.Activate(tea, tea->Time());
    auto stopped = EndRinging(&ringing, false);
    ASSERT_TRUE(std::holds_alternative<QStringList>(stopped));
    EXPECT_EQ(m_doc->Alarm()->Count(), 0) << "a one-time alarm goes with Stop";
    player.SetBackend(nullptr);
}

// The status lists what runs with when its session began, what rings, and
// the next alarm; its JSON is the one brisken-cli prints.
TEST_F(RemoteOpsTest, StatusSaysWhatRunsRingsAndComesNext)
{
    TLocalTimes times;
    // What rings is handed in by title, because the document does not hold it. The running timers
    // and the next alarm are read from the document.
    const TRemoteStatus status = ReadStatus(*m_doc, {QStringLiteral("Tea")});
    ASSERT_EQ(status.Running.size(), 1u);
    EXPECT_EQ(status.Running[0].Title, QStringLiteral("Drawing"));
    // The start is worked out from the 30 s of the current session: 12:00:00 less 30 s is
    // 11:59:30, the text expected in the JSON below.
    EXPECT_EQ(status.Running[0].StartedUtcMs, Clock().UtcMSecs() - 30'000);
    const QJsonObject json = StatusToJson(status, times);
    EXPECT_TRUE(json.value(QStringLiteral("program_running")).toBool());
    const QJsonObject drawing = json.value(QStringLiteral("running")).toArray().first().toObject();
    EXPECT_EQ(drawing.value(QStringLiteral("session_seconds")).toInt(), 30);
    EXPECT_EQ(drawing.value(QStringLiteral("total_seconds")).toInt(), 90);
    EXPECT_EQ(drawing.value(QStringLiteral("started")).toString(),
              QStringLiteral("2026-03-18T11:59:30+00:00"));
    EXPECT_EQ(json.value(QStringLiteral("ringing"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("title")),
              QStringLiteral("Tea"));
    const QJsonObject next = json.value(QStringLiteral("next_alarm")).toObject();
    // Tea is listed as ringing and as next at once: being in one list does not take it out of the
    // other.
    EXPECT_EQ(next.value(QStringLiteral("title")).toString(), QStringLiteral("Tea"));
    EXPECT_EQ(next.value(QStringLiteral("at")).toString(),
              QStringLiteral("2026-03-18T16:48:00+00:00"));
    // Read from a file, nothing rings and it says so.
    const QJsonObject file = StatusToJson(ReadStatus(*m_doc, {}, false), times);
    EXPECT_FALSE(file.value(QStringLiteral("program_running")).toBool());
}

} // namespace
