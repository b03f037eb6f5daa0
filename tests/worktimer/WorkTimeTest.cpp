/*
 * Checks the counting of work seconds and the recording of sessions on config documents, with a
 * manual clock in place of the real one, so hours pass instantly. TimeWorked holds the seconds of
 * the current session and TimeNow the running total. A typical test adds projects, starts some,
 * moves the clock and counts once per second, then stops or records and compares counters and
 * session times. Clock and counting have to move together, because a session's start and end are
 * expected to match both.
 */
#include "app/MainTickU.h"
#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkTimeU.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class WorkTimeTest : public ::testing::Test {
protected:
    // Sets the state directly, so status 1 gives a running project without passing through
    // ToggleProject and without the counter reset that comes with it. Kind 0 is manual, 1
    // automatic.
    IXMLProjectType AddProject(int status, int timeWorked, int timeNow, int kind = 0)
    {
        IXMLProjectType p = m_doc->WorkTime()->Add();
        p->SetTitle(QStringLiteral("p"));
        p->SetKind(kind);
        p->SetStatus(status);
        p->SetTimeWorked(timeWorked);
        p->SetTimeNow(timeNow);
        return p;
    }
    // The clock moves first and the second is counted after it, so afterwards the clock stands at
    // the end of the last counted second, where a session closed now must finish.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            m_clock.Advance(1000);
            CountWorkSecond(*m_doc->WorkTime());
        }
    }
    static qint64 SessionSeconds(const IXMLASessionType &s)
    {
        // Adding 500 before the integer division rounds to the nearest second. A difference of
        // 5399999 ms becomes 5400499 / 1000 = 5400, where plain division would give 5399.
        return (DateTimeToMSecs(s->Finished()) - DateTimeToMSecs(s->Started()) + 500) / 1000;
    }

    IXMLConfigType m_doc = NewConfig();
    // Declared before the override that refers to it. Members are destroyed in reverse order, so
    // the override is gone before the clock is.
    TManualClock m_clock;
    TClockOverride m_override{m_clock};
};

TEST(FormatWorkTime, Table)
{
    // Hours have at least three digits and grow when needed: 3725 is 1 h, 2 min and 5 s, and
    // 2147483647 is 596523 full hours with 847 s left, which is 14:07. A negative value is
    // formatted like the positive one with a minus in front.
    const std::pair<qint64, const char *> cases[] = {
        {0, "000:00:00"},        {59, "000:00:59"},
        {3725, "001:02:05"},     {86399, "023:59:59"},
        {359999, "099:59:59"},   {3599999, "999:59:59"},
        {3600000, "1000:00:00"}, {2147483647, "596523:14:07"},
        {-5, "-000:00:05"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatWorkTime(seconds), QLatin1String(text)) << seconds;
}

// Both counters of a running project rise by one per tick, a from 10 to 13 and from 100 to 103.
// The stopped one between two running ones must be skipped without ending the loop.
TEST_F(WorkTimeTest, CountsOnlyRunningProjects)
{
    IXMLProjectType a = AddProject(1, 10, 100);
    IXMLProjectType b = AddProject(0, 7, 70);
    IXMLProjectType c = AddProject(1, 0, 5);
    Tick(3);
    EXPECT_EQ(a->TimeWorked(), 13);
    EXPECT_EQ(a->TimeNow(), 103);
    EXPECT_EQ(b->TimeWorked(), 7);
    EXPECT_EQ(b->TimeNow(), 70);
    EXPECT_EQ(c->TimeNow(), 8);
}

TEST_F(WorkTimeTest, ManualStartBeginsSessionAtZeroAndStopRecordsIt)
{
    IXMLProjectType p = AddProject(0, 1234, 5000);
    // Starting by hand clears the 1234 seconds of the earlier session but leaves the total at
    // 5000, which therefore ends at 5000 + 5400 = 10400.
    ToggleProject(*p);
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(p->TimeWorked(), 0);
    Tick(5400);
    ToggleProject(*p);
    EXPECT_EQ(p->Status(), 0);
    EXPECT_EQ(p->TimeWorked(), 5400);
    EXPECT_EQ(p->TimeNow(), 10400);
    ASSERT_EQ(p->WorkSessions()->Count(), 1);
    const IXMLASessionType s = p->WorkSessions()->ASession(0);
    EXPECT_EQ(SessionSeconds(s), 5400);
    EXPECT_EQ(DateTimeToMSecs(s->Finished()), DateTimeToMSecs(m_clock.Now()));
}

// Unlike ToggleProject, a start through SetProjectRunning keeps TimeWorked. Repeating the state a
// project already has does nothing, so only one session results from the five calls.
TEST_F(WorkTimeTest, SetProjectRunningRecordsOnlyTheRunningToStoppedTransition)
{
    IXMLProjectType p = AddProject(0, 30, 30);
    SetProjectRunning(*p, false);
    EXPECT_EQ(p->WorkSessions()->Count(), 0);
    SetProjectRunning(*p, true);
    SetProjectRunning(*p, true);
    EXPECT_EQ(p->TimeWorked(), 30); // nothing but the state changes
    EXPECT_EQ(p->WorkSessions()->Count(), 0);
    SetProjectRunning(*p, false);
    SetProjectRunning(*p, false);
    ASSERT_EQ(p->WorkSessions()->Count(), 1);
    // The clock never moved in this test, so the 30 seconds come from the counter: the start of a
    // session is worked out backwards from its end.
    EXPECT_EQ(SessionSeconds(p->WorkSessions()->ASession(0)), 30);
}

// Only the status is cleared, for both kinds. Anyone who needs the running time in the history has
// to call RecordRunningSessions instead, since StopAllProjects writes no session.
TEST_F(WorkTimeTest, StopAllProjectsKeepsCountersAndRecordsNothing)
{
    IXMLProjectType a = AddProject(1, 50, 60);
    IXMLProjectType b = AddProject(1, 5, 6, 1);
    StopAllProjects(*m_doc->WorkTime());
    for (const auto &p : {a, b}) {
        EXPECT_EQ(p->Status(), 0);
        EXPECT_EQ(p->WorkSessions()->Count(), 0);
    }
    EXPECT_EQ(a->TimeWorked(), 50);
    EXPECT_EQ(b->TimeNow(), 6);
}

// Both kinds are stopped and get a session of 120 seconds, but only the manual project keeps its
// TimeWorked; its next start through ToggleProject clears it anyway. The project that was not
// running gets no session.
TEST_F(WorkTimeTest, RecordRunningSessionsKeepsEverySecondInTheHistory)
{
    IXMLProjectType manual = AddProject(0, 0, 0);
    IXMLProjectType automatic = AddProject(1, 0, 0, 1);
    IXMLProjectType stopped = AddProject(0, 9, 9);
    ToggleProject(*manual);
    Tick(120);
    RecordRunningSessions(*m_doc->WorkTime());
    EXPECT_EQ(manual->Status(), 0);
    EXPECT_EQ(automatic->Status(), 0);
    ASSERT_EQ(manual->WorkSessions()->Count(), 1);
    ASSERT_EQ(automatic->WorkSessions()->Count(), 1);
    EXPECT_EQ(SessionSeconds(manual->WorkSessions()->ASession(0)), 120);
    EXPECT_EQ(SessionSeconds(automatic->WorkSessions()->ASession(0)), 120);
    EXPECT_EQ(manual->TimeWorked(), 120);
    // A later automatic start must not count these seconds into a second session.
    EXPECT_EQ(automatic->TimeWorked(), 0);
    EXPECT_EQ(automatic->TimeNow(), 120);
    EXPECT_EQ(stopped->WorkSessions()->Count(), 0);
}

// The main tick runs once per wall-clock second; an hour of ticks counts exactly an hour,
// also across a wrap of the tick count, and the recorded session matches it.
TEST_F(WorkTimeTest, AnHourOfMainTicksCountsExactlyAnHour)
{
    // Puts the tick count 1,800,000 ms before its 32-bit maximum, so it wraps halfway through the
    // 3600 rounds below.
    m_clock.SetTickCount(0xFFFFFFFFu - 1'800'000u);
    IXMLProjectType p = AddProject(0, 0, 42);
    ToggleProject(*p);
    TMainTick tick;
    // The counting hangs on the main tick here instead of being called directly, so a round that
    // the tick dropped or ran twice would change the total of 3600.
    tick.SetStep(TMainTickStep::CountWorkSecond, [this] { CountWorkSecond(*m_doc->WorkTime()); });
    for (int i = 0; i < 3600; ++i) {
        m_clock.Advance(1000);
        tick.Run();
    }
    EXPECT_EQ(p->TimeWorked(), 3600);
    EXPECT_EQ(p->TimeNow(), 3642);
    ToggleProject(*p);
    EXPECT_EQ(SessionSeconds(p->WorkSessions()->ASession(0)), 3600);
}

// An unreadable or absent counter starts from 0 and is counted on: "x" becomes 1, and so does the
// absent total of b. One damaged project must not keep those after it from being counted.
TEST_F(WorkTimeTest, DamagedCountersNeitherStopCountingNorLoseOtherTotals)
{
    const IXMLConfigType doc = ParseConfig(QByteArrayLiteral(
        "<Config><WorkTime>"
        "<Project><Title>a</Title><Status>1</Status><TimeWorked>x</TimeWorked>"
        "<TimeNow>100</TimeNow></Project>"
        "<Project><Title>b</Title><Status>1</Status></Project>"
        "<Project><Title>c</Title><Status>oops</Status><TimeNow>7</TimeNow></Project>"
        "<Project><Title>d</Title><Status>1</Status><TimeWorked>5</TimeWorked>"
        "<TimeNow>2147483647</TimeNow></Project>"
        "</WorkTime></Config>"));
    const auto items = doc->WorkTime()->Items();
    CountWorkSecond(*doc->WorkTime());
    EXPECT_EQ(items[0]->TimeWorked(), 1);
    EXPECT_EQ(items[0]->TimeNow(), 101);
    EXPECT_EQ(items[1]->TimeNow(), 1);
    EXPECT_EQ(items[2]->TimeNow(), 7);          // an unreadable state counts as stopped
    EXPECT_EQ(items[3]->TimeNow(), 2147483647); // saturates instead of wrapping
    // The counters are independent: the total is stuck at its maximum while the session still goes
    // from 5 to 6.
    EXPECT_EQ(items[3]->TimeWorked(), 6);
    // Project b had no session counter at all; the one second just counted is enough for a session
    // to be recorded.
    SetProjectRunning(*items[1], false);
    EXPECT_EQ(items[1]->WorkSessions()->Count(), 1);
}

// A manual and an automatic timer across a sleep, told before it (logind)
// or found after it (the clock gap): each session ends when the sleep began,
// the sleep is not counted, the manual timer goes on in a new session from
// the wake and the automatic one waits for its next evaluation.
TEST_F(WorkTimeTest, SleepSplitsSessionsAndIsNeverCounted)
{
    for (const bool toldBefore : {true, false}) {
        // A new document per round, while the clock runs on from the round before, which is why
        // the start time is read again below.
        m_doc = NewConfig();
        IXMLProjectType manual = AddProject(1, 0, 100);
        IXMLProjectType automatic = AddProject(1, 0, 200, 1);
        const TDateTime start = m_clock.Now();
        Tick(3600);
        // Read before the sleep, because after it the clock alone no longer tells when the sleep
        // began.
        const qint64 sleptAt = m_clock.UtcMSecs();
        const TDateTime asleep = m_clock.Now();
        if (toldBefore)
            EndSessionsAtSleep(*m_doc->WorkTime(), m_clock.UtcMSecs());
        m_clock.Sleep(8LL * 3600 * 1000);
        const TDateTime wake = m_clock.Now();
        // When already told before the sleep, this second call must not add a row: the manual
        // timer has nothing counted since and the automatic one is stopped. It still has to move
        // the manual start to the wake.
        EndSessionsAtSleep(*m_doc->WorkTime(), sleptAt); // at the wake, either way
        Tick(1800);
        SetProjectRunning(*manual, false);

        for (const IXMLProjectType &p : {manual, automatic}) {
            const IXMLASessionType first = p->WorkSessions()->ASession(0);
            EXPECT_EQ(DateTimeToMSecs(first->Started()), DateTimeToMSecs(start)) << toldBefore;
            EXPECT_EQ(DateTimeToMSecs(first->Finished()), DateTimeToMSecs(asleep)) << toldBefore;
        }
        ASSERT_EQ(manual->WorkSessions()->Count(), 2) << toldBefore;
        EXPECT_EQ(DateTimeToMSecs(manual->WorkSessions()->ASession(1)->Started()),
                  DateTimeToMSecs(wake))
            << toldBefore;
        EXPECT_EQ(SessionSeconds(manual->WorkSessions()->ASession(1)), 1800) << toldBefore;
        // 3600 s before the sleep plus 1800 s after it; the eight hours between are missing on
        // purpose. The automatic project below gets only the first 3600.
        EXPECT_EQ(manual->TimeNow(), 100 + 5400) << toldBefore;
        EXPECT_EQ(automatic->WorkSessions()->Count(), 1) << toldBefore;
        EXPECT_EQ(automatic->Status(), 0) << toldBefore;
        EXPECT_EQ(automatic->TimeWorked(), 0) << toldBefore;
        EXPECT_EQ(automatic->TimeNow(), 200 + 3600) << toldBefore;
    }
}

// The end of the desktop session records what runs and lets it run on: no
// second is lost and none is in two sessions; an empty session leaves no row.
TEST_F(WorkTimeTest, CheckpointRecordsAndLeavesTimersRunning)
{
    IXMLProjectType manual = AddProject(1, 0, 0);
    IXMLProjectType automatic = AddProject(1, 0, 0, 1);
    IXMLProjectType stopped = AddProject(0, 9, 9);
    Tick(60);
    CheckpointRunningSessions(*m_doc->WorkTime(), m_clock.UtcMSecs());
    // Called again with no second counted in between, so it must leave no row; otherwise the count
    // below would be 3 instead of 2.
    CheckpointRunningSessions(*m_doc->WorkTime(), m_clock.UtcMSecs());
    Tick(30);
    RecordRunningSessions(*m_doc->WorkTime());
    for (const IXMLProjectType &p : {manual, automatic}) {
        ASSERT_EQ(p->WorkSessions()->Count(), 2);
        EXPECT_EQ(SessionSeconds(p->WorkSessions()->ASession(0)), 60);
        EXPECT_EQ(SessionSeconds(p->WorkSessions()->ASession(1)), 30);
        // The second session starts exactly where the first ended, so 60 + 30 covers the total of
        // 90 with neither gap nor overlap.
        EXPECT_EQ(DateTimeToMSecs(p->WorkSessions()->ASession(0)->Finished()),
                  DateTimeToMSecs(p->WorkSessions()->ASession(1)->Started()));
        EXPECT_EQ(p->TimeNow(), 90);
    }
    EXPECT_EQ(stopped->WorkSessions()->Count(), 0);
    EXPECT_EQ(stopped->TimeWorked(), 9);
}

// Every path that ends a session with nothing counted in it leaves no empty
// row: a stop right after a checkpoint (the end of the desktop session, then
// the quit), after a sleep, or right after a start.
TEST_F(WorkTimeTest, NoPathRecordsAnEmptySession)
{
    // Each End gets the document parts as arguments because the loop replaces the document per
    // case; the captured fixture is needed for the clock only.
    const struct {
        const char *Name;
        std::function<void(TXMLWorkTimeType &, TXMLProjectType &)> End;
    } cases[] = {
        {"checkpoint, then the exit's record",
         [this](TXMLWorkTimeType &w, TXMLProjectType &) {
             CheckpointRunningSessions(w, m_clock.UtcMSecs());
             RecordRunningSessions(w);
         }},
        {"checkpoint, then a stop by hand",
         [this](TXMLWorkTimeType &w, TXMLProjectType &p) {
             CheckpointRunningSessions(w, m_clock.UtcMSecs());
             ToggleProject(p);
         }},
        {"sleep, then the exit's record",
         [this](TXMLWorkTimeType &w, TXMLProjectType &) {
             EndSessionsAtSleep(w, m_clock.UtcMSecs());
             RecordRunningSessions(w);
         }},
        {"a start and a stop in one second",
         [](TXMLWorkTimeType &, TXMLProjectType &p) {
             // The first toggle stops the timer and records the 30 seconds, the second starts
             // again at zero, and the third stops with nothing counted and must add no row.
             ToggleProject(p);
             ToggleProject(p);
             ToggleProject(p);
         }},
    };
    for (const auto &c : cases) {
        m_doc = NewConfig();
        IXMLProjectType p = AddProject(0, 0, 0);
        ToggleProject(*p);
        // The 30 seconds give each case one real session, so a count of 1 shows both that it was
        // kept and that no empty one followed.
        Tick(30);
        c.End(*m_doc->WorkTime(), *p);
        ASSERT_EQ(p->WorkSessions()->Count(), 1) << c.Name;
        EXPECT_EQ(SessionSeconds(p->WorkSessions()->ASession(0)), 30) << c.Name;
        EXPECT_EQ(p->TimeNow(), 30) << c.Name;
    }
}

} // namespace
