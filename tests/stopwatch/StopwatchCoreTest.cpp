/*
 * Checks the stopwatch's arithmetic without a window and without waiting. The formatting function
 * runs over a table of millisecond values, and the stopwatch runs on a clock that the tests move
 * by hand with Advance, Sleep and SetNow. They compare the shown text, the elapsed milliseconds,
 * the state and the wall-clock start and stop moments. The count and the moments are checked
 * apart, since setting the system clock may shift the moments but must not change the count.
 */
#include "stopwatch/StopwatchU.h"
#include "tests/support/ManualClock.h"

#include "base/ClockU.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    qint64 ms;
    const char *text;
};

class FormatStopwatchTimeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatStopwatchTimeTest, CutsHundredthsAndWrapsHours)
{
    EXPECT_EQ(FormatStopwatchTime(GetParam().ms), QString::fromLatin1(GetParam().text));
}

// Hundredths are cut, not rounded: 62'349 ms is 1 min 2.349 s and shows .34. Hours wrap at 24:
// 90'061'019 ms is a day, 1 h, 1 min and 1.019 s, and shows 01:01:01.01. Negative times show as
// zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatStopwatchTimeTest,
    testing::Values(FormatCase{0, "00:00:00.00"}, FormatCase{9, "00:00:00.00"},
                    FormatCase{10, "00:00:00.01"}, FormatCase{999, "00:00:00.99"},
                    FormatCase{62'349, "00:01:02.34"}, FormatCase{3'599'999, "00:59:59.99"},
                    FormatCase{3'600'000, "01:00:00.00"}, FormatCase{86'399'999, "23:59:59.99"},
                    FormatCase{86'400'000, "00:00:00.00"}, FormatCase{90'061'019, "01:01:01.01"},
                    FormatCase{-1, "00:00:00.00"}, FormatCase{-3'600'000, "00:00:00.00"}));

class StopwatchTest : public testing::Test {
protected:
    // The order matters: the override is in force before the watch is built, and it is gone before
    // the clock it refers to is destroyed.
    TManualClock m_clock;
    TClockOverride m_override{m_clock};
    TStopwatch m_watch;

    TDateTime Now() const { return m_clock.Now(); }
};

// Times 5000 ms and 3000 ms with a pause of 10'000 ms between them; the count must be 8000, not
// 18'000.
TEST_F(StopwatchTest, PauseIsLeftOutOfTheCount)
{
    m_watch.Reset();
    const TDateTime first = Now();
    m_watch.StartTiming();
    m_clock.Advance(5000);
    m_watch.StopTiming();
    EXPECT_EQ(m_watch.ShownText(), QStringLiteral("00:00:05.00"));
    m_clock.Advance(10'000);
    m_watch.StartTiming();
    m_clock.Advance(3000);
    m_watch.StopTiming();

    EXPECT_EQ(m_watch.ShownText(), QStringLiteral("00:00:08.00"));
    EXPECT_EQ(m_watch.ElapsedMSecs(), 8000);
    // The start moved forward by the pause; the stop is the wall clock at the last Stop.
    EXPECT_EQ(DateTimeToMSecs(m_watch.StartMoment()), DateTimeToMSecs(first) + 10'000);
    EXPECT_EQ(DateTimeToMSecs(m_watch.StopMoment()), DateTimeToMSecs(Now()));
}

// Neither the first run of 4321 ms nor the 8000 ms spent stopped may leave a trace: the start
// moment is the new one, and only the last 1500 ms count.
TEST_F(StopwatchTest, ResetThenStartCountsFromZero)
{
    m_watch.StartTiming();
    m_clock.Advance(4321);
    m_watch.StopTiming();
    m_clock.Advance(1000);
    m_watch.Reset();
    EXPECT_EQ(m_watch.ShownText(), TStopwatch::ZeroText());
    m_clock.Advance(7000);
    m_watch.StartTiming();
    EXPECT_EQ(DateTimeToMSecs(m_watch.StartMoment()), DateTimeToMSecs(Now()));
    m_clock.Advance(1500);
    EXPECT_EQ(m_watch.Refresh(), QStringLiteral("00:00:01.50"));
}

// While held, the elapsed time still grows from 2000 to 5000 ms. Stopping from Held goes straight
// to Stopped and shows the full time.
TEST_F(StopwatchTest, LapHoldsOnlyTheStateAndTheCountRunsOn)
{
    m_watch.StartTiming();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Live);
    m_clock.Advance(2000);
    m_watch.ToggleLap();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Held);
    m_clock.Advance(3000);
    EXPECT_EQ(m_watch.ElapsedMSecs(), 5000);
    m_watch.ToggleLap();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Live);
    m_watch.ToggleLap();
    m_watch.StopTiming();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Stopped);
    EXPECT_EQ(m_watch.ShownText(), QStringLiteral("00:00:05.00"));
    // Lap has no meaning while stopped.
    m_watch.ToggleLap();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Stopped);
}

TEST_F(StopwatchTest, SettingTheSystemClockDoesNotMoveTheCount)
{
    m_watch.StartTiming();
    const TDateTime start = m_watch.StartMoment();
    m_clock.Advance(1000);
    m_clock.SetNow(Now() - OneHour); // set back, as a daylight-saving end does
    m_clock.Advance(1000);
    // Two steps of 1000 ms make two seconds, although the wall clock now reads nearly an hour
    // before the start.
    EXPECT_EQ(m_watch.Refresh(), QStringLiteral("00:00:02.00"));
    m_watch.StopTiming();
    m_clock.SetNow(Now() + 2 * OneHour); // set forward during the pause
    m_clock.Advance(500);
    m_watch.StartTiming();
    m_clock.Advance(1000);
    // The 500 ms that passed while stopped are left out: 2000 plus 1000 ms.
    EXPECT_EQ(m_watch.Refresh(), QStringLiteral("00:00:03.00"));
    // The wall-clock start still moves by the pause as the wall clock saw it:
    // 500 ms plus the two hours the clock was set forward.
    EXPECT_EQ(DateTimeToMSecs(m_watch.StartMoment()), DateTimeToMSecs(start) + 2 * 3'600'000 + 500);
}

// The computer sleeps: the time asleep is real elapsed time and counts, while
// timing; during a pause it is part of the pause.
TEST_F(StopwatchTest, SleepCountsWhileTimingAndNotWhilePaused)
{
    // One second awake, two hours asleep and one second awake make 02:00:02.00. The later hour
    // asleep falls in the pause, so only the last 500 ms are added.
    m_watch.StartTiming();
    m_clock.Advance(1000);
    m_clock.Sleep(2 * 3'600'000LL);
    m_clock.Advance(1000);
    EXPECT_EQ(m_watch.Refresh(), QStringLiteral("02:00:02.00"));
    m_watch.StopTiming();
    m_clock.Sleep(3'600'000LL);
    m_watch.StartTiming();
    m_clock.Advance(500);
    m_watch.StopTiming();
    EXPECT_EQ(m_watch.ShownText(), QStringLiteral("02:00:02.50"));
}

// A second start must not begin a new count, and Reset is ignored until the watch is stopped, so
// the 2500 ms stay.
TEST_F(StopwatchTest, StartWhileTimingAndResetWhileTimingChangeNothing)
{
    m_watch.StartTiming();
    m_clock.Advance(2500);
    m_watch.StartTiming();
    m_watch.Reset();
    EXPECT_EQ(m_watch.State(), TStopwatch::TState::Live);
    EXPECT_EQ(m_watch.Refresh(), QStringLiteral("00:00:02.50"));
}

TEST_F(StopwatchTest, HoursWrapAfterADay)
{
    m_watch.StartTiming();
    m_clock.Advance(24 * 3'600'000LL + 61'230);
    m_watch.StopTiming();
    EXPECT_EQ(m_watch.ShownText(), QStringLiteral("00:01:01.23"));
    // Only the text wraps after a day; the elapsed milliseconds keep the full day and the 61'230
    // ms on top.
    EXPECT_EQ(m_watch.ElapsedMSecs(), 24 * 3'600'000LL + 61'230);
}

} // namespace
