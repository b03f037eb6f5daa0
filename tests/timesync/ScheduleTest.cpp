/*
 * Checks when a time synchronisation is due, how far apart attempts are kept and which request a
 * worker picks up. EvaluateSyncSchedule gets its times as arguments, while the retry gate reads
 * the tick count, which the tests replace with a manual clock and move by hand. MsUntilSyncCheck
 * joins the two: the schedule says whether a synchronisation is due, the gate when it may be
 * tried. The tick count is 32 bits wide and several tests start just below its wrap, so waits must
 * be measured as differences, not as end times.
 */
#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "timesync/SyncRequestSlotU.h"
#include "timesync/SyncScheduleU.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DayDistanceText, Cases)
{
    // The two sides of the lower limit are -30000, still a number of days, and -30001, which
    // counts as never.
    const std::pair<int, const char *> cases[] = {
        {-30001, "Never"},  {-2'000'000'000, "Never"}, {-30000, "30000 days ago"},
        {-5, "5 days ago"}, {-2, "2 days ago"},        {-1, "Yesterday"},
        {0, "Today"},       {1, "Tomorrow"},           {2, "In 2 days"},
        {3, "In 3 days"},   {21, "In 21 days"},
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(DayDistanceText(n).toStdString(), text) << n;
}

TEST(SyncIntervalHours, FrequenciesAndOutOfRange)
{
    EXPECT_EQ(SyncIntervalHours(SyncFrequencyOf(1)), 1);
    EXPECT_EQ(SyncIntervalHours(SyncFrequencyOf(2)), 24);
    EXPECT_EQ(SyncIntervalHours(SyncFrequencyOf(3)), 168);
    EXPECT_EQ(SyncIntervalHours(SyncFrequencyOf(4)), 744);
    // An interval of 0 hours stands for no schedule at all, and stored numbers outside 1 to 4 end
    // up there too.
    for (const int manual : {0, -1, 5, 100})
        EXPECT_EQ(SyncIntervalHours(SyncFrequencyOf(manual)), 0) << manual;
}

struct ScheduleCase {
    // The value -1 for hoursAgo is a marker for a stored date of 0, not one hour in the future.
    const char *name;
    double hoursAgo; // of the last synchronisation; NAN: unreadable
    int frequency;
    const char *last;
    const char *next;
    bool due;
};

TEST(SyncSchedule, DayTextsAndDueRule)
{
    const TDateTime now = 46000.5; // 2025-12-09 12:00
    // Days are whole 24-hour spans cut towards zero, not calendar days. Weekly, 84 hours ago: 3.5
    // days back gives "3 days ago", and 7 - 3.5 = 3.5 days ahead gives "In 3 days". At 23 hours
    // ago the text is still "Today" although midnight has passed. An overdue slot reads "Today"
    // instead of a day in the past, and a synchronisation is due from the exact end of the
    // interval, as the 24-hour row shows.
    const ScheduleCase cases[] = {
        {"manual", 5, 0, "Today", "Manually", false},
        {"never synchronised, hourly", -1, 1, "Never", "Today", true},
        {"never synchronised, manual", -1, 0, "Never", "Manually", false},
        {"weekly, 3.5 days ago", 84, 3, "3 days ago", "In 3 days", false},
        {"monthly, 10 days ago", 240, 4, "10 days ago", "In 21 days", false},
        {"daily, 23 hours ago", 23, 2, "Today", "Today", false},
        {"daily, exactly 24 hours ago", 24, 2, "Yesterday", "Today", true},
        {"daily, offline 3 days", 72, 2, "3 days ago", "Today", true},
        {"weekly, two days in the future", -48, 3, "In 2 days", "In 9 days", false},
        {"hourly, 59 minutes ago", 59.0 / 60.0, 1, "Today", "Today", false},
        {"hourly, 61 minutes ago", 61.0 / 60.0, 1, "Today", "Today", true},
        {"frequency 7 behaves as manual", 1000, 7, "41 days ago", "Manually", false},
        {"frequency -1 behaves as manual", 1000, -1, "41 days ago", "Manually", false},
        {"unreadable: just synchronised", NAN, 2, "Today", "Tomorrow", false},
    };
    for (const ScheduleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty for NAN. An unreadable date is treated as synchronised just now, so it does
        // not set off a synchronisation, unlike a stored 0.
        std::optional<TDateTime> last;
        if (c.hoursAgo == -1)
            last = 0.0;
        else if (!std::isnan(c.hoursAgo))
            last = now - c.hoursAgo / 24.0;
        const TSyncScheduleState state =
            EvaluateSyncSchedule(now, last, SyncFrequencyOf(c.frequency));
        EXPECT_EQ(state.LastText.toStdString(), c.last);
        EXPECT_EQ(state.NextText.toStdString(), c.next);
        EXPECT_EQ(state.Due, c.due);
    }
}

TEST(SyncSchedule, AbsurdDatesNeitherOverflowNorSync)
{
    const TDateTime now = 46000.5;
    // Such a distance in days fits no integer type, so it has to be limited before it is
    // converted.
    const TSyncScheduleState past = EvaluateSyncSchedule(now, -1e300, TSyncFrequency::Weekly);
    EXPECT_EQ(past.LastText.toStdString(), "Never");
    EXPECT_TRUE(past.Due);
    const TSyncScheduleState future = EvaluateSyncSchedule(now, 1e300, TSyncFrequency::Weekly);
    EXPECT_FALSE(future.Due);
    EXPECT_TRUE(future.LastText.startsWith(QLatin1String("In ")));
}

TEST(SyncRetryGate, LetsAnAttemptThroughAtMostEveryFifteenSeconds)
{
    TManualClock clock;
    // 4096 ms before the wrap, so the fifth step of one second crosses it.
    clock.SetTickCount(0xFFFFF000u); // the tick count wraps during the test
    TClockOverride use(clock);
    TSyncRetryGate gate;
    EXPECT_TRUE(gate.TryPass());
    // Refused calls must not restart the wait: after fourteen of them the gate still opens 15 s
    // after the attempt that passed.
    for (int second = 1; second < 15; ++second) {
        clock.Advance(1000);
        EXPECT_FALSE(gate.TryPass()) << second;
    }
    clock.Advance(1000);
    EXPECT_TRUE(gate.TryPass());
    clock.Advance(14'999);
    EXPECT_FALSE(gate.TryPass());
    clock.Advance(1);
    EXPECT_TRUE(gate.TryPass());
}

TEST(SyncRetryGate, AHoldLastsFromTheLastAttemptAndOnlyOnce)
{
    TManualClock clock;
    clock.SetTickCount(0xFFFFF000u);
    TClockOverride use(clock);
    TSyncRetryGate gate;
    EXPECT_TRUE(gate.TryPass());
    // The hold replaces the 15 s spacing for one wait and is measured from the attempt above, not
    // from this call.
    gate.Hold(SyncHoldMs(TSyncFrequency::Daily));
    clock.Advance(24 * 3'600'000u - 1);
    EXPECT_FALSE(gate.TryPass());
    clock.Advance(1);
    EXPECT_TRUE(gate.TryPass());
    // A failure that is no refusal spaces the attempts by 15 s again.
    clock.Advance(15'000);
    // Passes after 15 s, which shows that the attempt that ended the hold also used it up.
    EXPECT_TRUE(gate.TryPass());
    // The longest interval, a month, is still counted right across the wrap.
    gate.Hold(SyncHoldMs(TSyncFrequency::Monthly));
    // 744 hours are 2,678,400,000 ms: more than a signed 32-bit number holds, but less than the
    // 4,294,967,296 ms after which the tick count repeats. The elapsed time therefore has to be
    // kept unsigned.
    clock.Advance(744u * 3'600'000u - 1);
    EXPECT_FALSE(gate.TryPass());
    clock.Advance(1);
    EXPECT_TRUE(gate.TryPass());
}

// Failed attempts space the next ones out: 30 s, then doubling up to the
// schedule's interval; a success or a network that came back starts over.
TEST(SyncRetryGate, FailuresBackOffUpToTheSchedule)
{
    TManualClock clock;
    // 1,048,576 ms before the wrap. The first five hourly waits add up to 930,000 ms, so the
    // sixth, of 960,000 ms, runs across it.
    clock.SetTickCount(0xFFF00000u);
    TClockOverride use(clock);
    const std::uint32_t hourly = SyncHoldMs(TSyncFrequency::EveryHour);
    const std::uint32_t monthly = SyncHoldMs(TSyncFrequency::Monthly);
    struct TCase {
        std::uint32_t cap;
        std::vector<qint64> waits; // after the 1st, 2nd ... failure
    };
    const TCase cases[] = {
        {hourly,
         {30'000, 60'000, 120'000, 240'000, 480'000, 960'000, 1'920'000, 3'600'000, 3'600'000}},
        {0, {30'000, 30'000}}, // never shorter than the first step
        {monthly, {30'000, 60'000}},
    };
    for (const TCase &c : cases) {
        TSyncRetryGate gate;
        for (size_t i = 0; i < c.waits.size(); ++i) {
            // A new attempt starts each wait; the last millisecond of the round before is what
            // lets it through.
            ASSERT_TRUE(gate.TryPass()) << i;
            gate.Failed(c.cap);
            EXPECT_EQ(gate.MsUntilPass(), c.waits[i]) << i;
            clock.Advance(static_cast<std::uint32_t>(c.waits[i] - 1));
            EXPECT_FALSE(gate.TryPass()) << i;
            clock.Advance(1);
        }
        // Failures go on being counted after the wait has reached its cap.
        EXPECT_EQ(gate.Failures(), static_cast<int>(c.waits.size()));
    }
    // A month's cap is reached by doubling without overflowing 32 bits.
    TSyncRetryGate month;
    // The doubling meets the cap at the 18th failure: 30,000 x 2^17 = 3,932,160,000 is above
    // 2,678,400,000. One more doubling would no longer fit in 32 bits, so the remaining calls show
    // that it stops there.
    for (int i = 0; i < 40; ++i)
        month.Failed(monthly);
    // No attempt has passed this gate yet, so it opens in spite of the failures; the long wait
    // counts from this attempt.
    ASSERT_TRUE(month.TryPass());
    EXPECT_EQ(month.MsUntilPass(), qint64{monthly});

    TSyncRetryGate gate;
    ASSERT_TRUE(gate.TryPass());
    gate.Failed(hourly);
    // Two failures put the wait above the first step, so the 30,000 expected after the reset
    // proves that the count was cleared.
    gate.Failed(hourly);
    // The network is back: the next attempt goes at once, and a failure then
    // waits the first step again.
    gate.Reset();
    EXPECT_EQ(gate.MsUntilPass(), 0);
    ASSERT_TRUE(gate.TryPass());
    gate.Failed(hourly);
    EXPECT_EQ(gate.MsUntilPass(), 30'000);
    // After a success the spacing is the shortest again.
    clock.Advance(30'000);
    ASSERT_TRUE(gate.TryPass());
    gate.Succeeded();
    EXPECT_EQ(gate.Failures(), 0);
    // A success brings back the plain 15 s spacing, shorter than the first step after a failure.
    EXPECT_EQ(gate.MsUntilPass(), 15'000);
}

// When the sleeping main tick must look at the schedule again: the slot of
// the next synchronisation, or the gate's next try while one is due.
TEST(SyncSchedule, NextCheckIsTheSlotOrTheGatesNextTry)
{
    TManualClock clock;
    TClockOverride over(clock);
    // Taken before the 5 s pass, so the overdue settings lie a little over two hours back, well
    // beyond the hourly interval.
    const TDateTime now = clock.Now();
    TSyncRetryGate neverTried;
    TSyncRetryGate justTried;
    ASSERT_TRUE(justTried.TryPass());
    clock.Advance(5000);
    TSyncSettings hourly;
    hourly.Frequency = SyncFrequencyOf(1);
    // Taken from the clock after the advance, so exactly 40 of the 60 minutes remain.
    hourly.LastTimeSync = clock.Now() - 20.0 / 1440.0; // 20 minutes ago
    TSyncSettings dueHourly = hourly;
    dueHourly.LastTimeSync = now - 2.0 / 24.0;
    TSyncSettings manual = hourly;
    manual.Frequency = SyncFrequencyOf(0);
    const struct {
        const char *what;
        const TSyncSettings &settings;
        bool systemKeepsTime;
        const TSyncRetryGate &gate;
        // The wait in milliseconds; -1 means there is nothing to wait for. In the third row the
        // gate's 15,000 less the 5,000 passed leave 10,000.
        qint64 expected;
    } cases[] = {
        {"the next slot", hourly, false, neverTried, 40 * 60'000},
        {"due, never tried", dueHourly, false, neverTried, 0},
        {"due, tried 5 s ago", dueHourly, false, justTried, 10'000},
        {"by hand only", manual, false, neverTried, -1},
        {"kept by the system", dueHourly, true, neverTried, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MsUntilSyncCheck(c.settings, c.systemKeepsTime, c.gate), c.expected) << c.what;
}

TEST(SyncRequestSlot, LastUnpickedRequestWins)
{
    TSyncRequestSlot slot;
    EXPECT_TRUE(slot.Post(TSyncRequest::GetTime));
    EXPECT_TRUE(slot.Post(TSyncRequest::Synchronize));
    // Taking a request empties the slot and marks it busy in one step; the earlier GetTime was
    // overwritten, not queued behind.
    EXPECT_EQ(slot.Take(), TSyncRequest::Synchronize);
    EXPECT_TRUE(slot.Busy());
}

TEST(SyncRequestSlot, RequestWhileRunningIsDroppedNotQueued)
{
    TSyncRequestSlot slot;
    slot.Post(TSyncRequest::Synchronize);
    ASSERT_EQ(slot.Take(), TSyncRequest::Synchronize);
    // From Take() to Finish() a post is refused and leaves nothing pending, so no second run
    // follows by itself.
    EXPECT_FALSE(slot.Post(TSyncRequest::Synchronize));
    EXPECT_FALSE(slot.Post(TSyncRequest::GetTime));
    EXPECT_EQ(slot.Pending(), TSyncRequest::None);
    slot.Finish();
    EXPECT_FALSE(slot.Busy());
    // Taking from an empty slot must not mark it busy, or later posts would be refused with no run
    // to finish.
    EXPECT_EQ(slot.Take(), TSyncRequest::None);
    EXPECT_FALSE(slot.Busy());
    EXPECT_TRUE(slot.Post(TSyncRequest::GetTime));
    EXPECT_EQ(slot.Take(), TSyncRequest::GetTime);
}

} // namespace
