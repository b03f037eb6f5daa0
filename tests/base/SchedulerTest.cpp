#include "tests/support/CoreAppFixture.h"
#include "tests/support/ManualClock.h"

#include "base/ClockU.h"
#include "base/SchedulerU.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCoreApplication(); }

    TManualClock m_clock;
    TClockOverride m_override{m_clock};
    TScheduler m_scheduler;
    std::string m_log;
};

TEST_F(SchedulerTest, NewTasksRunAtTheNextEventInTheOrderAdded)
{
    m_scheduler.AddTask(100, true, [this] { m_log += "a"; });
    m_scheduler.AddTask(20, true, [this] { m_log += "b"; });
    m_scheduler.AddTask(1000, true, [this] { m_log += "c"; });
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_log, "abc");
    m_clock.Advance(20);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_log, "abcb");
    m_clock.Advance(80);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_log, "abcbab");
}

TEST_F(SchedulerTest, KeepsItsRhythmAcrossTheTickWrap)
{
    m_clock.SetTickCount(0xFFFFFFFFu - 150);
    int runs = 0;
    m_scheduler.AddTask(100, true, [&] { ++runs; });
    m_scheduler.OnSchedulerTimer();
    ASSERT_EQ(runs, 1);
    m_clock.Advance(99); // still before the wrap
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 1);
    m_clock.Advance(1);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 2);
    m_clock.Advance(100); // across the wrap: the unsigned difference is still 100
    EXPECT_LT(m_clock.TickCount(), 100u);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 3);
    m_clock.Advance(50);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(m_scheduler.NextDueIn(), 50);
}

TEST_F(SchedulerTest, ALateEventRunsOnceAndTheNextRunIsAFullPeriodLater)
{
    int runs = 0;
    m_scheduler.AddTask(100, true, [&] { ++runs; });
    m_scheduler.OnSchedulerTimer();
    m_clock.Advance(250);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 2);
    m_clock.Advance(99);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 2);
    m_clock.Advance(1);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, NestedEventsRunOtherTasksButNotTheWaitingOne)
{
    int outer = 0, inner = 0;
    m_scheduler.AddTask(1000, true, [&] {
        ++outer;
        // A nested loop: time passes and timer events arrive while this waits.
        for (int i = 0; i < 5; ++i) {
            m_clock.Advance(100);
            m_scheduler.OnSchedulerTimer();
        }
    });
    m_scheduler.AddTask(100, true, [&] { ++inner; });
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(outer, 1);
    // Once in each nested event; after the outer call returns, the list goes on
    // with the tick of the last nested event, at which the task has just run.
    EXPECT_EQ(inner, 5);
}

TEST_F(SchedulerTest, ArmsOneTimerForTheNextDueTask)
{
    TScheduledTask *slow = m_scheduler.AddTask(1000, true, [] {});
    TScheduledTask *fast = m_scheduler.AddTask(100, true, [] {});
    m_scheduler.OnSchedulerTimer();
    EXPECT_TRUE(m_scheduler.Timer().isActive());
    EXPECT_EQ(m_scheduler.Timer().interval(), 100);
    m_scheduler.SetTaskEnabled(fast, false);
    EXPECT_EQ(m_scheduler.Timer().interval(), 1000);
    m_scheduler.SetTaskEnabled(slow, false);
    EXPECT_FALSE(m_scheduler.Timer().isActive());
    EXPECT_EQ(m_scheduler.NextDueIn(), -1);
}

// A task that says when it is needed (a display whose next change it knows)
// wakes at that moment, never sooner than its period after its last run, and
// not at all while it needs nothing.
TEST_F(SchedulerTest, APeriodTaskWithANeedWakesWhenNeeded)
{
    int runs = 0;
    qint64 need = 0;
    TScheduledTask *task = m_scheduler.AddTask(50, true, [&] { ++runs; });
    task->NextNeedIn = [&] { return need; };
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 1);
    need = 730;
    m_scheduler.Realign();
    EXPECT_EQ(m_scheduler.NextDueIn(), 730);
    m_clock.Advance(730);
    need = 0;
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 2);
    // Needed again at once: the period keeps the runs apart.
    EXPECT_EQ(m_scheduler.NextDueIn(), 50);
    m_clock.Advance(20);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 2);
    m_clock.Advance(30);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 3);
    // Needing nothing, it sleeps as long as the scheduler ever does.
    need = -1;
    m_scheduler.Realign();
    EXPECT_EQ(m_scheduler.NextDueIn(), TScheduler::MaxSleepMs);
    m_clock.Advance(1000);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, DisabledTasksDoNotRun)
{
    int runs = 0;
    TScheduledTask *task = m_scheduler.AddTask(100, false, [&] { ++runs; });
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 0);
    m_scheduler.SetTaskEnabled(task, true);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(runs, 1);
}

// With the real clock and the real timer: a task that waits in a nested event
// loop (as a message box does) does not stop the other tasks.
TEST(SchedulerLoopTest, TasksRunInsideANestedEventLoop)
{
    EnsureCoreApplication();
    TScheduler scheduler;
    int inner = 0, innerWhileWaiting = 0;
    bool waiting = false;
    scheduler.AddTask(
        1000, true,
        [&] {
            if (waiting)
                return;
            waiting = true;
            QEventLoop nested;
            QTimer::singleShot(400, &nested, &QEventLoop::quit);
            nested.exec();
            innerWhileWaiting = inner;
            waiting = false;
        },
        TTaskAlignment::WallSecond);
    scheduler.AddTask(50, true, [&] { ++inner; });
    QEventLoop outer;
    QTimer::singleShot(2500, &outer, &QEventLoop::quit);
    outer.exec();
    EXPECT_GE(innerWhileWaiting, 2);
    EXPECT_GE(inner, 10);
}

class WallSecondTest : public SchedulerTest {
protected:
    void SetUp() override
    {
        SchedulerTest::SetUp();
        m_clock.SetUtcMSecs(1'767'225'600'300); // 300 ms into a second
        m_task = m_scheduler.AddTask(
            1000, true, [this] { ++m_runs; }, TTaskAlignment::WallSecond);
    }
    qint64 IntoSecond() const { return m_clock.UtcMSecs() % 1000; }
    // Lets time pass to the next armed wake-up and delivers the timer event.
    void Wake()
    {
        m_clock.Advance(m_scheduler.NextDueIn());
        m_scheduler.OnSchedulerTimer();
    }

    TScheduledTask *m_task = nullptr;
    int m_runs = 0;
};

TEST_F(WallSecondTest, RunsJustAfterEachWallClockSecondBegins)
{
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(m_scheduler.NextDueIn(), 700 + TScheduler::AlignMarginMs);
    for (int i = 0; i < 10; ++i)
        Wake();
    EXPECT_EQ(m_runs, 11);
    EXPECT_EQ(IntoSecond(), TScheduler::AlignMarginMs);
    // An early event within the same second does nothing.
    m_clock.Advance(300);
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_runs, 11);
}

TEST_F(WallSecondTest, NeverTwiceInOneSecondWhenTheClockIsSetBack)
{
    m_scheduler.OnSchedulerTimer();
    Wake(); // now at .005
    ASSERT_EQ(m_runs, 2);
    // The clock is set back by half a second: the same wall second comes again.
    m_clock.SetUtcMSecs(m_clock.UtcMSecs() - 500);
    Wake();
    Wake();
    EXPECT_EQ(m_runs, 3);
    EXPECT_EQ(IntoSecond(), TScheduler::AlignMarginMs);
}

TEST_F(WallSecondTest, RealignsAfterTheClockIsSetForward)
{
    m_scheduler.OnSchedulerTimer();
    Wake();
    m_clock.SetUtcMSecs(m_clock.UtcMSecs() + 42'650); // set forward, mid-second
    Wake();
    EXPECT_EQ(m_runs, 3);
    Wake();
    EXPECT_EQ(m_runs, 4);
    EXPECT_EQ(IntoSecond(), TScheduler::AlignMarginMs);
}

// A step that sleeps until its moment (a message to clear, a save) is woken at
// that moment, once; woken at the start of its second it would find the moment
// still ahead and wait for the next second.
TEST_F(WallSecondTest, ASleepingTaskWakesOnceAtTheMomentItNeeds)
{
    m_scheduler.OnSchedulerTimer();
    const qint64 dueAt = m_clock.UtcMSecs() + 10'600; // 900 ms into its second
    bool done = false;
    m_task->NextNeedIn = [&] {
        return done ? qint64{-1} : std::max<qint64>(0, dueAt - m_clock.UtcMSecs());
    };
    m_task->Callback = [&] {
        ++m_runs;
        done = done || m_clock.UtcMSecs() >= dueAt;
    };
    Wake();
    EXPECT_TRUE(done);
    EXPECT_EQ(m_runs, 2);
    EXPECT_EQ(m_clock.UtcMSecs(), dueAt);
}

TEST_F(WallSecondTest, MissedSecondsAfterASleepAreNotMadeUp)
{
    m_scheduler.OnSchedulerTimer();
    Wake();
    // Suspend: an hour passes on the wall clock, the tick count stands still.
    m_clock.SetUtcMSecs(m_clock.UtcMSecs() + 3'600'000 + 123);
    m_clock.Advance(m_scheduler.NextDueIn());
    m_scheduler.OnSchedulerTimer();
    EXPECT_EQ(m_runs, 3);
    Wake();
    EXPECT_EQ(m_runs, 4);
    EXPECT_EQ(IntoSecond(), TScheduler::AlignMarginMs);
}

} // namespace
