#include "FakeActivitySource.h"
#include "tests/support/ManualClock.h"

#include "worktimer/ActivityHookU.h"

#include <gtest/gtest.h>

namespace {

// Candidates as a session offers them: `works` says which of them can start.
class ActivityHookTest : public ::testing::Test {
protected:
    TActivitySourceFactory Candidates(std::vector<bool> works)
    {
        return [this, works] {
            TActivitySources sources;
            for (bool w : works) {
                ++madeCount;
                auto source = std::make_unique<TFakeActivitySource>(w);
                made.push_back(source.get());
                QObject::connect(source.get(), &QObject::destroyed,
                                 [this, s = source.get()] { std::erase(made, s); });
                sources.push_back(std::move(source));
            }
            return sources;
        };
    }

    TManualClock m_clock;
    TClockOverride m_override{m_clock};
    std::vector<TFakeActivitySource *> made; // the candidates still alive
    int madeCount = 0;
};

TEST_F(ActivityHookTest, FirstWorkingSourceWatchesUntilUnset)
{
    TActivityHook hook(Candidates({false, true, true}));
    EXPECT_TRUE(hook.SourceDescription().isEmpty());
    ASSERT_TRUE(hook.SetHook());
    ASSERT_EQ(made.size(), 1u); // the others are gone
    TFakeActivitySource *source = made.front();
    EXPECT_EQ(hook.SourceDescription(), QStringLiteral("fake input"));

    m_clock.SetTickCount(5000);
    source->Emit(KeybActivityKind);
    m_clock.SetTickCount(6000);
    source->Emit(MouseActivityKind);
    EXPECT_EQ(hook.Activity().LastKeybActivity(), 5000u);
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 6000u);
    m_clock.SetTickCount(6500);
    source->EmitIdle(1000); // reaches the activity too
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 5500u);
    EXPECT_EQ(hook.Activity().LastKeybActivity(), 5000u);
    hook.PollActivity();
    hook.PollActivity();
    EXPECT_EQ(source->polls, 2);

    hook.UnsetHook();
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(hook.SourceDescription().isEmpty());
    hook.PollActivity(); // nothing to ask: no crash
}

// A sampling source reports input at its moment: an older report never
// hides a newer one, and what came before a sleep stays forgotten.
TEST_F(ActivityHookTest, SampledInputKeepsItsMoment)
{
    TActivityHook hook(Candidates({true}));
    ASSERT_TRUE(hook.SetHook());
    TFakeActivitySource *source = made.front();
    m_clock.SetTickCount(100'000);
    source->Emit(MouseActivityKind, 30'000); // found after a pause in the samples
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 70'000u);
    source->Emit(MouseActivityKind, 50'000); // older than what is known
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 70'000u);
    source->Emit(KeybActivityKind, 0);
    EXPECT_EQ(hook.Activity().LastKeybActivity(), 100'000u);

    m_clock.SetTickCount(200'000);
    hook.ForgetActivity(); // woke from a sleep
    const std::uint32_t forgotten = hook.Activity().LastMouseActivity();
    EXPECT_LT(forgotten, 200'000u);
    source->Emit(MouseActivityKind, 1'000); // input before the sleep, sampled after it
    EXPECT_EQ(hook.Activity().LastMouseActivity(), forgotten);
    m_clock.SetTickCount(201'000);
    source->Emit(MouseActivityKind, 500);
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 200'500u);
}

TEST_F(ActivityHookTest, NothingWorksHere)
{
    TActivityHook hook(Candidates({false, false}));
    EXPECT_FALSE(hook.SetHook());
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(hook.SourceDescription().isEmpty());
    TActivityHook none(nullptr);
    EXPECT_FALSE(none.SetHook());
}

// Reports are handled in the main window's lifetime: the hook outlives it safely.
TEST_F(ActivityHookTest, RestartReplacesTheSourceAndReportsFollowTheMainWindow)
{
    TActivityHook hook(Candidates({true}));
    auto window = std::make_unique<QObject>();
    hook.SetMainWindow(window.get());
    ASSERT_TRUE(hook.SetHook());
    ASSERT_TRUE(hook.SetHook());
    EXPECT_EQ(madeCount, 2);
    ASSERT_EQ(made.size(), 1u); // the first is gone
    m_clock.SetTickCount(7000);
    made.front()->Emit(MouseActivityKind);
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 7000u);
    window.reset();
    m_clock.SetTickCount(8000);
    made.front()->Emit(MouseActivityKind);
    EXPECT_EQ(hook.Activity().LastMouseActivity(), 7000u);
}

// An early autostart: the session's services come up after the program. The
// watch tries again every 30 s, says so once it works, and stops trying at exit.
TEST_F(ActivityHookTest, RetriesEveryThirtySecondsUntilASourceWorks)
{
    bool available = false;
    TActivityHook hook([this, &available] {
        ++madeCount;
        TActivitySources sources;
        sources.push_back(std::make_unique<TFakeActivitySource>(available));
        return sources;
    });
    int changes = 0;
    QObject::connect(&hook, &TActivityHook::SourceChanged, [&changes] { ++changes; });
    m_clock.SetTickCount(0xFFFFF000u); // the retry interval across the tick wrap
    EXPECT_FALSE(hook.SetHook());
    EXPECT_FALSE(hook.TellsKindsApart());
    m_clock.Advance(TActivityHook::RetryIntervalMs - 1);
    hook.RetryHook();
    EXPECT_EQ(madeCount, 1);
    m_clock.Advance(1);
    hook.RetryHook(); // still nothing: the next try is 30 s later again
    EXPECT_EQ(madeCount, 2);
    EXPECT_EQ(changes, 0);
    available = true;
    m_clock.Advance(TActivityHook::RetryIntervalMs - 1);
    hook.RetryHook();
    EXPECT_EQ(madeCount, 2);
    m_clock.Advance(1);
    hook.RetryHook();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hook.SourceDescription(), QStringLiteral("fake input"));
    EXPECT_TRUE(hook.TellsKindsApart());
    m_clock.Advance(TActivityHook::RetryIntervalMs * 3);
    hook.RetryHook(); // a working source is kept, not replaced
    EXPECT_EQ(madeCount, 3);

    available = false;
    hook.UnsetHook();
    available = true;
    m_clock.Advance(TActivityHook::RetryIntervalMs * 3);
    hook.RetryHook(); // after exit's UnsetHook nothing starts again
    EXPECT_EQ(madeCount, 3);
    EXPECT_TRUE(hook.SourceDescription().isEmpty());
}

} // namespace

// An event-only source says "active" while it cannot say when, and "idle for
// so long" once it knows: the last input moves back to that moment, never forward.
TEST(InputActivityTest, IdleMovesTheLastInputBackOnly)
{
    TManualClock clock;
    TClockOverride override{clock};
    TInputActivity activity;
    clock.SetTickCount(10000);
    activity.OnInputActivity(MouseActivityKind);
    activity.OnInputActivity(KeybActivityKind);
    clock.SetTickCount(10600);
    activity.OnIdle(1000); // the last input was at 9600, not 10000
    EXPECT_EQ(activity.LastMouseActivity(), 9600u);
    EXPECT_EQ(activity.LastKeybActivity(), 9600u);
    clock.SetTickCount(20000);
    activity.OnIdle(1000); // older input stays where it is
    EXPECT_EQ(activity.LastKeybActivity(), 9600u);
}
