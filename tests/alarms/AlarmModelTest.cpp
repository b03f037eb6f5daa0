/*
 * Tests the alarm rules on their own, with no list, window or sound: when an alarm is due, when it
 * is next due, what snooze and stop write, and how times and recurrences read as text. The moment
 * to judge by is passed in as an argument, so no clock has to be set. A table of cases drives the
 * due test, and the test of the next moment checks that looking ahead and looking back agree.
 */
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "base/LocalTimesU.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// 2026-03-14 is a Saturday.
TDateTime At(int day, int h, int m, int s, int ms = 0)
{
    return EncodeDateTime(QDate(2026, 3, day), QTime(h, m, s, ms));
}

// Index 0 is Sunday and index 6 Saturday, as the gaps in Workdays show.
constexpr TWeekdays AllDays{true, true, true, true, true, true, true};
constexpr TWeekdays NoDays{};
constexpr TWeekdays Workdays{false, true, true, true, true, true, false};
// A kind only a hand-edited document holds.
constexpr auto Unknown = static_cast<TAlarmKind>(99);

// One call of the due test and its expected answer. Name goes into the failure message, since the
// cases run as numbered parameters.
struct TDueCase {
    const char *Name;
    TAlarmKind Kind;
    TDateTime Time;
    TWeekdays Days;
    TDateTime Now;
    bool Due;
};

class DueTest : public ::testing::TestWithParam<TDueCase> {};

TEST_P(DueTest, MatchesTheMomentWithinOneSecond)
{
    const TDueCase &c = GetParam();
    EXPECT_EQ(IsAlarmDue(c.Kind, c.Time, c.Days, c.Now), c.Due) << c.Name;
}

// The tolerance is open at both ends: 0.9 seconds late is due, exactly one second early or late is
// not. Recurring alarms compare the time of day only, so 23:59:59.5 and 00:00:00.2 do not match
// although 0.7 seconds apart. A number as large as 1e300 has no fraction, so a recurring alarm
// with it counts as midnight and is due at 00:00:00.1.
INSTANTIATE_TEST_SUITE_P(
    Instants, DueTest,
    ::testing::Values(
        TDueCase{"once 0.8 s early", TAlarmKind::Once, At(16, 10, 0, 0), AllDays,
                 At(16, 9, 59, 59, 200), true},
        TDueCase{"once 0.9 s late", TAlarmKind::Once, At(16, 10, 0, 0), AllDays,
                 At(16, 10, 0, 0, 900), true},
        TDueCase{"once 1.2 s late", TAlarmKind::Once, At(16, 10, 0, 0), AllDays,
                 At(16, 10, 0, 1, 200), false},
        TDueCase{"once exactly 1 s late", TAlarmKind::Once, At(16, 10, 0, 0), AllDays,
                 At(16, 10, 0, 1), false},
        TDueCase{"once exactly 1 s early", TAlarmKind::Once, At(16, 10, 0, 0), AllDays,
                 At(16, 9, 59, 59), false},
        TDueCase{"once, another day", TAlarmKind::Once, At(16, 10, 0, 0), AllDays, At(17, 10, 0, 0),
                 false},
        TDueCase{"once ignores its days", TAlarmKind::Once, At(16, 10, 0, 0), NoDays,
                 At(16, 10, 0, 0), true},
        TDueCase{"recurring, any date part", TAlarmKind::EveryDay, At(1, 7, 30, 0), AllDays,
                 At(16, 7, 30, 0, 500), true},
        TDueCase{"recurring before midnight", TAlarmKind::EveryDay, At(1, 23, 59, 59, 500), AllDays,
                 At(16, 23, 59, 59), true},
        TDueCase{"no wrap at midnight", TAlarmKind::EveryDay, At(1, 23, 59, 59, 500), AllDays,
                 At(17, 0, 0, 0, 200), false},
        TDueCase{"workdays on Monday", TAlarmKind::Workdays, At(1, 7, 0, 0), Workdays,
                 At(16, 7, 0, 0), true},
        TDueCase{"workdays on Saturday", TAlarmKind::Workdays, At(1, 7, 0, 0), Workdays,
                 At(14, 7, 0, 0), false},
        TDueCase{"workdays on Sunday", TAlarmKind::Workdays, At(1, 7, 0, 0), Workdays,
                 At(15, 7, 0, 0), false},
        TDueCase{"custom without days", TAlarmKind::Custom, At(1, 7, 0, 0), NoDays, At(16, 7, 0, 0),
                 false},
        TDueCase{"days decide, not the kind", TAlarmKind::Weekend, At(1, 7, 0, 0), Workdays,
                 At(17, 7, 0, 0), true},
        TDueCase{"unknown kind rings by days", Unknown, At(1, 7, 0, 0), AllDays, At(17, 7, 0, 0),
                 true},
        TDueCase{"huge time", TAlarmKind::Once, 1e300, AllDays, At(16, 7, 0, 0), false},
        TDueCase{"huge negative time", TAlarmKind::Once, -1e300, AllDays, At(16, 7, 0, 0), false},
        TDueCase{"recurring huge time", TAlarmKind::EveryDay, 1e300, AllDays, At(16, 0, 0, 0, 100),
                 true}));

TEST(AlarmModelTest, WeekdaysAreNumberedFromSunday)
{
    EXPECT_EQ(WeekdayOf(At(15, 12, 0, 0)), 1); // Sunday
    EXPECT_EQ(WeekdayOf(At(16, 0, 0, 0)), 2);  // Monday
    EXPECT_EQ(WeekdayOf(At(14, 23, 59, 59)), 7);
    // A TDateTime counts days from this date, so 0.0 is the first day of the scale and has to give
    // a weekday like any other.
    EXPECT_EQ(WeekdayOf(0.0), 7); // 1899-12-30, a Saturday
    // Days before the start must wrap back to Friday; a plain remainder of a negative number would
    // leave the range 1 to 7.
    EXPECT_EQ(WeekdayOf(-1.0), 6);
}

TEST(AlarmModelTest, SnoozeMovesTheStoredMomentAndStopRemovesOnlyOneTimeAlarms)
{
    IXMLConfigType root = ParseConfig("<Config><Alarm/></Config>");
    const IXMLAlarmType list = root->Alarm();
    const IXMLAlarmInfoType once = list->Add();
    once->SetTime(At(16, 10, 0, 0));
    once->Occurence()->SetKind(0);
    const IXMLAlarmInfoType daily = list->Add();
    daily->SetTime(At(1, 6, 45, 0));
    daily->Occurence()->SetKind(1);

    // Called directly, the snooze moves the stored time of either kind. The occasion plays no part
    // here, as no ringing is involved.
    ApplySnooze(*once);
    EXPECT_EQ(DateTimeToMSecs(once->Time()), DateTimeToMSecs(At(16, 10, 5, 0)));
    ApplySnooze(*daily);
    // Only the time of day is compared: 06:45 becomes 06:50.
    EXPECT_EQ(TimeOf(daily->Time()), QTime(6, 50));

    // The result says whether the alarm was removed: false for the daily one, which stays, and
    // true for the one-time alarm.
    EXPECT_FALSE(ApplyStop(*list, daily));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(ApplyStop(*list, once));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->AlarmInfo(0), daily);
}

// The moment the sleeping main tick must be awake for: every moment the due
// test accepts first, and nothing for an alarm that can never ring.
TEST(AlarmModelTest, NextMomentIsTheFirstTheDueTestAccepts)
{
    IXMLConfigType root = ParseConfig("<Config><Alarm/></Config>");
    const IXMLAlarmType list = root->Alarm();
    // Adds to the shared list and returns the handle, so the table below both fills the list and
    // names its alarms.
    const auto add = [&list](TDateTime time, int kind, const TWeekdays &days) {
        const IXMLAlarmInfoType alarm = list->Add();
        alarm->SetTime(time);
        alarm->Occurence()->SetKind(kind);
        SetAlarmDays(*alarm, days);
        return alarm;
    };
    // Friday 20:00, so that a workday alarm at 06:00 has to skip the weekend and land on Monday
    // the 16th.
    const TDateTime friday = At(13, 20, 0, 0);
    const struct {
        const char *what;
        IXMLAlarmInfoType alarm;
        std::optional<TDateTime> next;
    } cases[] = {
        {"once, ahead", add(At(14, 7, 0, 0), 0, NoDays), At(14, 7, 0, 0)},
        {"once, half a second ago", add(At(13, 19, 59, 59, 500), 0, NoDays),
         At(13, 19, 59, 59, 500)},
        {"once, long past", add(At(12, 7, 0, 0), 0, NoDays), std::nullopt},
        {"every day, later today", add(At(1, 21, 30, 0), 1, AllDays), At(13, 21, 30, 0)},
        {"every day, earlier today", add(At(1, 6, 0, 0), 1, AllDays), At(14, 6, 0, 0)},
        {"workdays over the weekend", add(At(1, 6, 0, 0), 2, Workdays), At(16, 6, 0, 0)},
        {"no day ticked", add(At(1, 6, 0, 0), 4, NoDays), std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<TDateTime> next = NextAlarmMoment(*c.alarm, friday);
        // Stops the test on a mismatch, because the lines below read both values.
        ASSERT_EQ(next.has_value(), c.next.has_value()) << c.what;
        if (next) {
            EXPECT_EQ(DateTimeToMSecs(*next), DateTimeToMSecs(*c.next)) << c.what;
            // The check agrees: from just before now up to the moment it finds
            // that moment, and nothing up to a second and a half before it.
            const TDateTime from = friday - AlarmTolerance;
            // The upper end counts as inside: a range that ends at the very moment must find it.
            EXPECT_EQ(LastOccasionBetween(*c.alarm, from, *next), next) << c.what;
            // For the alarm at 19:59:59.5 this end is 19:59:58, before the start of the range;
            // such a reversed range has to give nothing as well.
            EXPECT_FALSE(LastOccasionBetween(*c.alarm, from, *next - 1.5 * AlarmTolerance))
                << c.what;
        }
    }
    // A snoozed daily alarm: its snoozed moment comes first.
    const IXMLAlarmInfoType snoozed = add(At(1, 6, 0, 0), 1, AllDays);
    SetSnoozedUntil(*snoozed, At(13, 20, 5, 0));
    EXPECT_EQ(DateTimeToMSecs(*NextAlarmMoment(*snoozed, friday)),
              DateTimeToMSecs(At(13, 20, 5, 0)));
    // The list's earliest, less the second the due test allows early.
    EXPECT_EQ(MsUntilNextAlarm(*list, At(13, 19, 0, 0)), 59 * 60'000 + 58'500);
}

TEST(AlarmModelTest, OutcomesLeaveAnUnreadableAlarmAsItIs)
{
    IXMLConfigType root = ParseConfig(
        "<Config><Alarm>"
        "<AlarmInfo><Time>soon</Time><Occurence><Kind>0</Kind></Occurence></AlarmInfo>"
        "<AlarmInfo><Time>46097.5</Time><Occurence><Kind>x</Kind></Occurence></AlarmInfo>"
        "</Alarm></Config>");
    const IXMLAlarmType list = root->Alarm();
    const IXMLAlarmInfoType badTime = list->AlarmInfo(0);
    const IXMLAlarmInfoType badKind = list->AlarmInfo(1);
    // With no readable time there is nothing to add five minutes to, so the text must stay as
    // written; the last check looks for it in the output.
    EXPECT_NO_THROW(ApplySnooze(*badTime));
    EXPECT_FALSE(ApplyStop(*list, badTime));
    // Were an unreadable kind taken as 0, a stop would delete the user's alarm.
    EXPECT_FALSE(ApplyStop(*list, badKind)) << "a kind that cannot be read is not Once";
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(ConfigToFileBytes(*root).contains("<Time>soon</Time>"));
}

TEST(AlarmModelTest, RecurrenceTexts)
{
    // Indexed by the kind's number, so the order has to follow the values 0 to 4.
    const char *expected[] = {"Once", "Every day", "Workdays", "Weekend", "Custom"};
    for (const TAlarmKind kind : AlarmKinds)
        EXPECT_EQ(RecurrenceText(kind), QString::fromLatin1(expected[static_cast<int>(kind)]));
    EXPECT_EQ(RecurrenceText(Unknown), QStringLiteral("Custom"));
    // Below the known range as well as above it, an unknown kind reads as Custom instead of
    // indexing outside a table.
    EXPECT_EQ(RecurrenceText(static_cast<TAlarmKind>(-1)), QStringLiteral("Custom"));
}

TEST(AlarmModelTest, TimeTextHasHoursAndMinutesOnly)
{
    EXPECT_FALSE(ShortTimeFormatWithoutSeconds().contains(QLatin1Char('s')));
    // Different days and 30 seconds apart, yet the same text: neither date nor seconds show.
    EXPECT_EQ(AlarmTimeText(At(16, 7, 0, 0)), AlarmTimeText(At(3, 7, 0, 30)));
    EXPECT_NE(AlarmTimeText(At(16, 7, 0, 0)), AlarmTimeText(At(16, 7, 1, 0)));
    // The expected text is built from the system's own locale, so the test holds whatever format
    // the machine uses.
    EXPECT_EQ(AlarmTimeText(At(16, 7, 0, 0)),
              QLocale::system().toString(QTime(7, 0), ShortTimeFormatWithoutSeconds()));
    // A hand-edited time far outside the calendar still gives a text.
    EXPECT_NO_THROW(AlarmTimeText(1e300));
}

TEST(AlarmModelTest, TimeFormatsLoseTheirSecondsAndZone)
{
    // The separator before the seconds goes with them, be it a colon or a dot, and so do
    // milliseconds and the zone with its space. The AM/PM marker stays on whichever side it
    // stands, and a format without seconds comes back unchanged.
    const struct {
        const char *Format;
        const char *Stripped;
    } cases[] = {{"HH:mm:ss", "HH:mm"},    {"h:mm:ss AP", "h:mm AP"}, {"HH.mm.ss t", "HH.mm"},
                 {"h:mm AP", "h:mm AP"},   {"HH:mm", "HH:mm"},        {"H:mm:ss.zzz", "H:mm"},
                 {"AP h:mm:ss", "AP h:mm"}};
    for (const auto &c : cases)
        EXPECT_EQ(TimeFormatWithoutSeconds(QString::fromLatin1(c.Format)),
                  QString::fromLatin1(c.Stripped))
            << c.Format;
}

TEST(AlarmModelTest, PresetsTickTheirWeekdays)
{
    EXPECT_EQ(WeekdayPreset(TAlarmKind::EveryDay), AllDays);
    EXPECT_EQ(WeekdayPreset(TAlarmKind::Workdays), Workdays);
    // Sunday and Saturday are the first and last entries, so the weekend is split over both ends
    // of the array.
    EXPECT_EQ(WeekdayPreset(TAlarmKind::Weekend),
              (TWeekdays{true, false, false, false, false, false, true}));
}

} // namespace
