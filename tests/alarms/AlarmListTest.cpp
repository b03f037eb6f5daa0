/*
 * Drives the alarm list against an in-memory document, a hand-set clock, a fake sound backend and
 * fake ringing windows, so a whole morning of checks runs without waiting. A test adds alarms,
 * sets the clock and calls CheckAlarms; due alarms open a window through the view factory, and the
 * test later plays the user by calling the stored close callback with true for snooze or false for
 * stop. Results are read back from the document, the list's signals, the backend's started files
 * and the shared window log. Moments are compared in milliseconds, because a TDateTime is a
 * fraction of days.
 */
#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Days are in March 2026, where the 16th is a Monday, so the tests tell occasions apart by day
// number alone.
TDateTime At(int day, int h, int m, int s, int ms = 0)
{
    return EncodeDateTime(QDate(2026, 3, day), QTime(h, m, s, ms));
}

/// What the fake ringing windows did, shared by all of them.
struct TViewLog {
    // Titles in the order the windows were told to ring, which lets a test check both how many
    // rang and which came first.
    QStringList Shown;
    // Grows both when a window is shown and when its sound is replaced, so last() is the sound in
    // force.
    QStringList Sounds; // what each window repeats
    QStringList Destroyed;
    // Entries stay after their window has closed: the second window opened in a test is at(1) even
    // when the first is long gone. The argument is true for snooze and false for stop.
    std::vector<std::function<void(bool)>> Close; // by window, in creation order
};

// Stands in for a ringing window by writing what it is told into the shared log. It holds the log
// by reference, so the log must outlive every view.
class TFakeAlarmView final : public TAlarmView {
public:
    TFakeAlarmView(TViewLog &log, QString title)
        : m_log(log)
        , m_title(std::move(title))
    {}
    // Logging from the destructor shows when the list lets go of a window, which no other call
    // would reveal.
    ~TFakeAlarmView() override { m_log.Destroyed << m_title; }
    void ShowRinging(const QString &title, const QString &sound) override
    {
        m_log.Shown << title;
        m_log.Sounds << sound;
    }
    void SetSound(const QString &sound) override { m_log.Sounds << sound; }

private:
    TViewLog &m_log;
    QString m_title;
};

// Builds a fresh document, clock, player and list for each test. The members depend on each other
// by declaration order: they are destroyed in reverse, so what m_list was given is still there
// when it goes.
class AlarmListTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so m_list already exists when the assets path, the
    // backend and the view factory are set here. No check may run before this is done.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Sound")));
        // The files stay empty. The tests need them only to exist, since the fake backend decides
        // whether playing works.
        for (const char *name : {"Sound/Alarm.wav", "wake.wav"}) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        m_paths.AssetsDir = m_dir.path() + QLatin1Char('/');
        m_player.SetBackend(&m_backend);
        m_list.SetViewFactory(
            [this](const IXMLAlarmInfoType &alarm, std::function<void(bool)> closed) {
                // The callback is kept outside the view, so a test can end a ringing by index
                // without holding the window itself.
                m_log.Close.push_back(std::move(closed));
                return std::make_unique<TFakeAlarmView>(m_log, alarm->Title());
            });
        // Monday 08:00 is only a starting point; tests move the clock themselves before a check.
        m_clock.SetNow(At(16, 8, 0, 0));
    }
    // Adds an alarm with every weekday ticked, so a recurring one is held back by its time alone.
    // Kind 0 is a one-time alarm and kind 1 a daily one; without a sound it gets wake.wav, which
    // exists.
    IXMLAlarmInfoType AddAlarm(const QString &title, TDateTime time, int kind,
                               const QString &sound = QString())
    {
        const IXMLAlarmInfoType a = m_doc->Alarm()->Add();
        a->SetTitle(title);
        a->SetTime(time);
        a->SetSound(sound.isEmpty() ? m_dir.filePath(QStringLiteral("wake.wav")) : sound);
        a->Occurence()->SetKind(kind);
        // The ticks are stored apart from the kind, so setting kind 1 alone would not say on which
        // days the alarm rings.
        SetAlarmDays(*a, WeekdayPreset(TAlarmKind::EveryDay));
        return a;
    }

    /// Runs the check at a local time.
    void CheckAt(TDateTime now)
    {
        m_clock.SetNow(now);
        // The missed alarms this returns are dropped here; a test that needs them calls
        // CheckAlarms itself.
        CheckAlarms(*m_doc, m_list);
    }
    // Gives -1 once the alarm has been removed, even though the handle can still be used.
    int IndexInDocument(const IXMLAlarmInfoType &alarm) { return m_doc->Alarm()->IndexOf(alarm); }

    QTemporaryDir m_dir;
    TDataPaths m_paths;
    IXMLConfigType m_doc = ParseConfig("<Config><Alarm/></Config>");
    TManualClock m_clock;
    // Puts m_clock in the place of the program's clock for the life of the fixture, so it has to
    // follow m_clock in the declarations.
    TClockOverride m_override{m_clock};
    TStatusMessage m_status;
    // The player gets a pointer to this in SetUp, so it is declared first and destroyed after the
    // player.
    TFakeSoundBackend m_backend;
    TSoundPlayer m_player;
    // Must stay above m_list: windows still open when the list is destroyed write their titles
    // here.
    TViewLog m_log;
    TAlarmList m_list{*m_doc, m_paths, m_status, m_player};
};

TEST_F(AlarmListTest, ADueAlarmRingsOnceThoughDueOnTwoChecks)
{
    QSignalSpy status(&m_status, &TStatusMessage::Changed);
    QSignalSpy activated(&m_list, &TAlarmList::Activated);
    const IXMLAlarmInfoType a = AddAlarm(QStringLiteral("Tea"), At(16, 8, 0, 0), 0);
    // 0.7 seconds early is within the one second tolerance, so the alarm already rings on this
    // check.
    CheckAt(At(16, 7, 59, 59, 300));
    // 0.3 seconds late is within the tolerance too, but it is the same occasion, so no second
    // window, signal or sound may follow.
    CheckAt(At(16, 8, 0, 0, 300));
    EXPECT_EQ(m_log.Shown, QStringList{QStringLiteral("Tea")});
    EXPECT_EQ(activated.size(), 1);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Alarm activated..."));
    EXPECT_EQ(m_backend.Started, QStringList{a->Sound()});
    EXPECT_EQ(m_log.Sounds, QStringList{a->Sound()});
    EXPECT_TRUE(m_list.IsRinging(a));
    EXPECT_EQ(m_list.Find(a)->SnoozeCount, 0);
}

TEST_F(AlarmListTest, SnoozeMovesFiveMinutesAndStopRemovesAOneTimeAlarm)
{
    QSignalSpy changed(&m_list, &TAlarmList::AlarmsChanged);
    QSignalSpy removed(&m_list, &TAlarmList::OneTimeAlarmRemoved);
    const IXMLAlarmInfoType once = AddAlarm(QStringLiteral("Once"), At(16, 8, 0, 0), 0);
    CheckAt(At(16, 8, 0, 0));
    // The ringing ends inside this call: the entry and its window are gone when it returns,
    // without an event loop having to run.
    m_log.Close.at(0)(true);
    EXPECT_FALSE(m_list.IsRinging(once));
    EXPECT_EQ(m_log.Destroyed, QStringList{QStringLiteral("Once")});
    // For a one-time alarm the stored time itself moves, here from 08:00 to 08:05, and the snooze
    // mark below holds the same moment.
    EXPECT_EQ(DateTimeToMSecs(once->Time()), DateTimeToMSecs(At(16, 8, 5, 0)));
    // Marked as snoozed, so that the list does not show another time without a word.
    ASSERT_TRUE(ReadSnoozedUntil(*once));
    EXPECT_EQ(DateTimeToMSecs(*ReadSnoozedUntil(*once)), DateTimeToMSecs(At(16, 8, 5, 0)));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(removed.size(), 0);

    // Five minutes later it rings again, with a fresh entry.
    CheckAt(At(16, 8, 5, 0, 400));
    // The first callback is still in the log, so the second ringing's window is at index 1.
    ASSERT_EQ(m_log.Close.size(), 2u);
    EXPECT_EQ(m_list.Find(once)->SnoozeCount, 0);
    m_log.Close.at(1)(false);
    EXPECT_EQ(m_doc->Alarm()->Count(), 0);
    // The handle outlives the removal and can still be looked up; it just has no place in the
    // document any more.
    EXPECT_EQ(IndexInDocument(once), -1);
    // Told with the moment it last rang for.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("Once"));
    EXPECT_EQ(DateTimeToMSecs(removed.at(0).at(1).value<TDateTime>()),
              DateTimeToMSecs(At(16, 8, 5, 0)));
    // The log outlives m_list, so the callbacks that came from the list are dropped while it still
    // exists.
    m_log.Close.clear();
}

TEST_F(AlarmListTest, StopKeepsARecurringAlarmAsItWas)
{
    // The date part is the 1st while the check is on the 16th: a recurring alarm goes by its time
    // of day and keeps that old date after a stop.
    const IXMLAlarmInfoType daily = AddAlarm(QStringLiteral("Daily"), At(1, 6, 30, 0), 1);
    CheckAt(At(16, 6, 30, 0, 500));
    m_log.Close.at(0)(false);
    m_log.Close.clear();
    EXPECT_EQ(IndexInDocument(daily), 0);
    EXPECT_EQ(DateTimeToMSecs(daily->Time()), DateTimeToMSecs(At(1, 6, 30, 0)));
}

TEST_F(AlarmListTest, TwoAlarmsRingTogetherEachWithItsOwnOutcome)
{
    const IXMLAlarmInfoType first = AddAlarm(QStringLiteral("First"), At(16, 9, 0, 0), 0);
    const IXMLAlarmInfoType second = AddAlarm(QStringLiteral("Second"), At(16, 9, 0, 0, 500), 0);
    // The check is 0.2 seconds after the first alarm and 0.3 seconds before the second, so one
    // check starts both.
    CheckAt(At(16, 9, 0, 0, 200));
    ASSERT_EQ(m_log.Shown, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(m_list.Count(), 2);
    // They share the one player: the second sound waits for the first.
    EXPECT_EQ(m_backend.Started.size(), 1);
    EXPECT_EQ(m_player.PendingCount(), 1);

    m_log.Close.at(1)(true); // the later window closes first
    EXPECT_TRUE(m_list.IsRinging(first));
    // The odd half second survives: five minutes are added to the alarm's own 09:00:00.500, not to
    // the moment of the check.
    EXPECT_EQ(DateTimeToMSecs(second->Time()), DateTimeToMSecs(At(16, 9, 5, 0, 500)));
    EXPECT_EQ(DateTimeToMSecs(first->Time()), DateTimeToMSecs(At(16, 9, 0, 0)));
    m_log.Close.at(0)(false);
    m_log.Close.clear();
    EXPECT_EQ(m_doc->Alarm()->Count(), 1);
    // Stopping the first removes just that one and leaves the snoozed second in the document.
    EXPECT_EQ(m_doc->Alarm()->AlarmInfo(0), second);
}

TEST_F(AlarmListTest, AnAlarmDeletedOrEditedWhileRingingIsHandledByIdentity)
{
    const IXMLAlarmInfoType gone = AddAlarm(QStringLiteral("Gone"), At(16, 10, 0, 0), 0);
    // Same title and time as the one before, so a lookup by content would confuse the two.
    const IXMLAlarmInfoType twin = AddAlarm(QStringLiteral("Gone"), At(16, 10, 0, 0), 0);
    const IXMLAlarmInfoType edited = AddAlarm(QStringLiteral("Edited"), At(16, 10, 0, 0), 1);
    CheckAt(At(16, 10, 0, 0));
    ASSERT_EQ(m_list.Count(), 3);

    // Takes the first alarm out of the document while its window is still open. The windows keep
    // their indexes: 0 for the deleted one, 1 for the twin, 2 for the edited one.
    m_doc->Alarm()->Delete(0);
    edited->SetTime(At(16, 11, 0, 0));
    m_log.Close.at(0)(true);
    EXPECT_EQ(m_doc->Alarm()->Count(), 2) << "nothing written for the deleted alarm";
    EXPECT_EQ(DateTimeToMSecs(twin->Time()), DateTimeToMSecs(At(16, 10, 0, 0)))
        << "the equal twin is another alarm";
    m_log.Close.at(2)(true);
    EXPECT_EQ(DateTimeToMSecs(edited->Time()), DateTimeToMSecs(At(16, 11, 0, 0)))
        << "a recurring alarm keeps the time it was edited to";
    ASSERT_TRUE(ReadSnoozedUntil(*edited));
    // The snooze counts from the 10:00 occasion that rang, giving 10:05, and not from the edited
    // time, which would give 11:05.
    EXPECT_EQ(DateTimeToMSecs(*ReadSnoozedUntil(*edited)), DateTimeToMSecs(At(16, 10, 5, 0)));
    // Stopping the twin removes it as a one-time alarm, which leaves only the edited daily one.
    m_log.Close.at(1)(false);
    m_log.Close.clear();
    EXPECT_EQ(m_doc->Alarm()->Count(), 1);
}

TEST_F(AlarmListTest, ASoundThatCannotBePlayedStillRingsTheWindowWithTheDeliveredSound)
{
    QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
    // No file of this name is created, so the player finds out at the start that it cannot be
    // played, before the window is shown.
    AddAlarm(QStringLiteral("Silent?"), At(16, 12, 0, 0), 0,
             m_dir.filePath(QStringLiteral("removed.wav")));
    CheckAt(At(16, 12, 0, 0));
    EXPECT_EQ(m_log.Shown, QStringList{QStringLiteral("Silent?")});
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(m_backend.Started, QStringList{m_dir.filePath(QStringLiteral("Sound/Alarm.wav"))});
    EXPECT_EQ(m_log.Sounds, QStringList{m_dir.filePath(QStringLiteral("Sound/Alarm.wav"))})
        << "the window repeats the delivered sound, not the failing file";
    m_log.Close.at(0)(false);
    m_log.Close.clear();
    EXPECT_EQ(m_doc->Alarm()->Count(), 0) << "the outcome still applies";
}

TEST_F(AlarmListTest, AFileThatDoesNotDecodeGivesWayToTheDeliveredSoundForEveryRepeat)
{
    QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
    QSignalSpy problems(&m_player, &TSoundPlayer::ProblemReported);
    const QString fallback = m_dir.filePath(QStringLiteral("Sound/Alarm.wav"));
    const IXMLAlarmInfoType a = AddAlarm(QStringLiteral("Damaged"), At(16, 12, 0, 0), 0);
    CheckAt(At(16, 12, 0, 0));
    ASSERT_EQ(m_log.Sounds, QStringList{a->Sound()}) << "the file exists: it is tried";
    // The failure comes after playback has started, unlike a file that does not exist. The list
    // has to react by giving the open window another sound.
    m_backend.Fail(QStringLiteral("could not decode"));
    EXPECT_EQ(m_log.Sounds.last(), fallback) << "the window repeats the stand-in from now on";
    EXPECT_EQ(m_backend.Started.last(), fallback);
    for (int pass = 0; pass < 5; ++pass) {
        // Ends the current sound so that the repeat is a new start, in the way a window would ask
        // for it.
        m_backend.End();
        EXPECT_TRUE(m_player.Repeat(m_log.Sounds.last()));
    }
    EXPECT_EQ(m_backend.Started.count(a->Sound()), 1) << "the damaged file is not asked for again";
    // One start when the damaged file failed plus the five repeats of the loop.
    EXPECT_EQ(m_backend.Started.count(fallback), 6);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(problems.size(), 1) << "one message for the failing file";

    // When even the stand-in fails there is nothing left to repeat, and nothing more to say.
    m_backend.Fail(QStringLiteral("gone too"));
    EXPECT_EQ(m_log.Sounds.last(), QString());
    // Each failing file gets one message: the damaged one before, and now the delivered sound.
    EXPECT_EQ(problems.size(), 2);
    m_log.Close.at(0)(false);
    m_log.Close.clear();
}

TEST_F(AlarmListTest, AnOccasionFinishedQuicklyDoesNotRingAgainOnTheNextCheck)
{
    // Set on a whole second, the alarm is due on the ticks just before and after it.
    const IXMLAlarmInfoType daily = AddAlarm(QStringLiteral("Daily"), At(1, 7, 0, 0), 1);
    // First round: rung and stopped on the 16th. Second round: rung and snoozed on the 17th. Both
    // outcomes must leave the occasion marked as done.
    for (const bool snooze : {false, true}) {
        // Emptied for each round, so at(0) and the count below speak of this round's window only.
        m_log.Close.clear();
        m_log.Shown.clear();
        const int day = snooze ? 17 : 16;
        // 0.99 seconds early, just inside the tolerance, so it rings before its moment.
        CheckAt(At(day, 6, 59, 59, 10));
        ASSERT_EQ(m_log.Close.size(), 1u);
        m_log.Close.at(0)(snooze);
        // One second later the check is 0.01 seconds past 07:00 and would match again, were the
        // finished occasion not remembered.
        CheckAt(At(day, 7, 0, 0, 10));
        EXPECT_EQ(m_log.Shown.size(), 1) << (snooze ? "snoozed" : "stopped");
        EXPECT_FALSE(m_list.IsRinging(daily));
    }
    // The next occasion rings as usual.
    m_log.Close.clear();
    // Removes what the second round left, a snooze to 07:05 on the 17th, so that only the daily
    // occasion of the 18th is in play.
    SetSnoozedUntil(*daily, std::nullopt);
    CheckAt(At(18, 7, 0, 0, 10));
    EXPECT_TRUE(m_list.IsRinging(daily));
    m_log.Close.at(0)(false);
    m_log.Close.clear();
}

TEST_F(AlarmListTest, ADailyAlarmSnoozedTwiceKeepsItsTimeOfDay)
{
    QSignalSpy changed(&m_list, &TAlarmList::AlarmsChanged);
    const IXMLAlarmInfoType daily = AddAlarm(QStringLiteral("Wake"), At(1, 7, 0, 0), 1);
    // Checks half a tolerance, that is half a second, before the given moment, as a tick seldom
    // falls right on it. The result tells whether the alarm is ringing after that check.
    const auto ringsAt = [&](TDateTime moment) {
        CheckAt(moment - 0.5 * AlarmTolerance);
        return m_list.IsRinging(daily);
    };
    ASSERT_TRUE(ringsAt(At(16, 7, 0, 0)));
    // Snoozed a while after it started: the next ringing counts from the occasion.
    m_clock.SetNow(At(16, 7, 0, 40));
    m_log.Close.back()(true);
    ASSERT_TRUE(ReadSnoozedUntil(*daily));
    // Snoozed at 07:00:40, yet the mark is 07:05:00 and not 07:05:40.
    EXPECT_EQ(DateTimeToMSecs(*ReadSnoozedUntil(*daily)), DateTimeToMSecs(At(16, 7, 5, 0)));
    // Unlike a one-time alarm, a daily one keeps its stored time; only the mark carries the
    // snooze. Moving the time would shift every later day.
    EXPECT_EQ(DateTimeToMSecs(daily->Time()), DateTimeToMSecs(At(1, 7, 0, 0)));
    // Checks at 07:04:57.5, which is 2.5 seconds before the snoozed moment and outside the
    // tolerance.
    EXPECT_FALSE(ringsAt(At(16, 7, 4, 58)));
    ASSERT_TRUE(ringsAt(At(16, 7, 5, 0)));
    // back() is the newest window; the earlier callbacks belong to ringings that have ended.
    m_log.Close.back()(true);
    EXPECT_EQ(DateTimeToMSecs(*ReadSnoozedUntil(*daily)), DateTimeToMSecs(At(16, 7, 10, 0)));
    ASSERT_TRUE(ringsAt(At(16, 7, 10, 0)));
    m_log.Close.back()(false);
    EXPECT_FALSE(ReadSnoozedUntil(*daily)) << "cleared when that ringing ends";
    // The element itself has to go, not just its value, so the document looks as it did before the
    // snooze.
    EXPECT_TRUE(daily->DOMNode().child("SnoozedUntil").empty());

    EXPECT_TRUE(ringsAt(At(17, 7, 0, 0))) << "the next day at its own time";
    EXPECT_EQ(DateTimeToMSecs(daily->Time()), DateTimeToMSecs(At(1, 7, 0, 0)));
    m_log.Close.back()(false);
    // Yesterday's snoozed moments, 07:05 and 07:10, must not come back on the following day.
    EXPECT_FALSE(ringsAt(At(17, 7, 5, 0)));
    EXPECT_FALSE(ringsAt(At(17, 7, 10, 0)));
    m_log.Close.clear();
    EXPECT_GE(changed.size(), 4);
}

TEST_F(AlarmListTest, ASnoozeThatPassedWhileTheProgramWasNotRunningIsDropped)
{
    QSignalSpy changed(&m_list, &TAlarmList::AlarmsChanged);
    const IXMLAlarmInfoType daily = AddAlarm(QStringLiteral("Wake"), At(1, 7, 0, 0), 1);
    // Written straight into the document, as if left from an earlier run; by the check it is
    // almost 23 hours old.
    SetSnoozedUntil(*daily, At(15, 7, 5, 0));
    CheckAt(At(16, 6, 0, 0));
    EXPECT_FALSE(ReadSnoozedUntil(*daily));
    // Dropping the mark changes the document, so it is announced once, although nothing rings.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(m_log.Shown.size(), 0) << "a missed occasion is not caught up";
}

TEST_F(AlarmListTest, UnreadableAlarmsAreSkippedAndTheOthersStillRing)
{
    // A list of its own on a document of its own.
    const IXMLConfigType doc = ParseConfig(
        "<Config><Alarm>"
        "<AlarmInfo><Title>no fields</Title></AlarmInfo>"
        "<AlarmInfo><Title>kind 99</Title><Time>46097.5</Time>"
        "<Occurence><Kind>99</Kind><Days Sunday=\"1\" Monday=\"1\" Tuesday=\"1\" "
        "Wednesday=\"1\" Thursday=\"1\" Friday=\"1\" Saturday=\"1\"/></Occurence></AlarmInfo>"
        "<AlarmInfo><Title>bad days</Title><Time>46097.5</Time>"
        "<Occurence><Kind>1</Kind><Days Sunday=\"abc\" Monday=\"abc\"/></Occurence></AlarmInfo>"
        "<AlarmInfo><Title>huge</Title><Time>1e300</Time><Occurence><Kind>0</Kind></Occurence>"
        "</AlarmInfo>"
        "<AlarmInfo><Title>tiny</Title><Time>-1e300</Time><Occurence><Kind>0</Kind></Occurence>"
        "</AlarmInfo>"
        "<AlarmInfo><Title>bad time</Title><Time>soon</Time><Occurence><Kind>0</Kind>"
        "</Occurence></AlarmInfo>"
        "<AlarmInfo><Title>good</Title><Time>46097.5</Time><Occurence><Kind>0</Kind>"
        "</Occurence></AlarmInfo>"
        "</Alarm></Config>");
    // Shares the fixture's player and status but not its document, so m_list has no part in this
    // test.
    TAlarmList ringing(*doc, m_paths, m_status, m_player);
    ringing.SetViewFactory([this](const IXMLAlarmInfoType &alarm, std::function<void(bool)>) {
        return std::make_unique<TFakeAlarmView>(m_log, alarm->Title());
    });
    // Noon on a Sunday matches every readable entry's time, so those that stay silent do so for
    // their bad fields, not for the moment.
    m_clock.SetNow(46097.5); // 2026-03-15 12:00, a Sunday
    EXPECT_NO_THROW(CheckAlarms(*doc, ringing));
    // An unknown kind still rings because its Sunday is ticked. The entry with unreadable day
    // ticks does not, and neither do those with no time or one out of range.
    EXPECT_EQ(m_log.Shown, (QStringList{QStringLiteral("kind 99"), QStringLiteral("good")}));
}

// Alarms due while the computer slept or the program did not run, caught up
// at the wake or start (08:00): one late by 5 minutes rings now, one late by 3
// hours is marked and reported with its last missed occasion only.
TEST_F(AlarmListTest, MissedAlarmsRingWhenJustLateElseAreMarked)
{
    // One alarm, the stretch of time that was not watched, and what the check at 08:00 must make
    // of it.
    struct TCase {
        const char *Name;
        int Kind;
        TDateTime Time;
        TDateTime From; // the sleep's start, or when the program last checked
        bool Rings;
        // The occasion the check finds, or 0 when none lies in the gap. It is set for ringing
        // cases too, where nothing is reported.
        TDateTime Occasion;
    };
    // In the case of several days, 05:00 passed on the 14th, 15th and 16th, and just the last is
    // reported. An alarm at 00:30 lies before the gap that starts at 01:00, so it is not counted
    // as missed.
    const TCase cases[] = {
        {"once 5 min late", 0, At(16, 7, 55, 0), At(16, 1, 0, 0), true, At(16, 7, 55, 0)},
        {"daily 5 min late", 1, At(1, 7, 55, 0), At(16, 1, 0, 0), true, At(16, 7, 55, 0)},
        {"once 3 h late", 0, At(16, 5, 0, 0), At(16, 1, 0, 0), false, At(16, 5, 0, 0)},
        {"daily 3 h late", 1, At(1, 5, 0, 0), At(16, 1, 0, 0), false, At(16, 5, 0, 0)},
        {"daily, not running for days", 1, At(1, 5, 0, 0), At(13, 12, 0, 0), false,
         At(16, 5, 0, 0)},
        {"once before the gap", 0, At(16, 0, 30, 0), At(16, 1, 0, 0), false, 0},
        {"daily not yet due", 1, At(1, 9, 0, 0), At(16, 1, 0, 0), false, 0},
    };
    for (const TCase &c : cases) {
        // Leaves the new alarm alone in the document, which the index check further down relies
        // on.
        m_doc->Alarm()->Clear();
        m_log = {};
        const IXMLAlarmInfoType a = AddAlarm(QString::fromLatin1(c.Name), c.Time, c.Kind);
        const TDateTime now = At(16, 8, 0, 0);
        // The clock is set to the gap's start only to turn that local time into the UTC
        // milliseconds the list keeps.
        m_clock.SetNow(c.From);
        m_list.SetCheckedUntil(m_clock.UtcMSecs());
        m_clock.SetNow(now);
        const std::vector<TMissedAlarm> missed = CheckAlarms(*m_doc, m_list);
        EXPECT_EQ(m_list.IsRinging(a), c.Rings) << c.Name;
        // Either it rings or it is reported, never both; with no occasion in the gap, neither
        // happens.
        const bool reported = !c.Rings && c.Occasion != 0;
        ASSERT_EQ(missed.size(), reported ? 1u : 0u) << c.Name;
        EXPECT_EQ(ReadMissedAt(*a).has_value(), reported) << c.Name;
        if (reported) {
            EXPECT_EQ(DateTimeToMSecs(missed[0].Occasion), DateTimeToMSecs(c.Occasion)) << c.Name;
            EXPECT_EQ(DateTimeToMSecs(*ReadMissedAt(*a)), DateTimeToMSecs(c.Occasion)) << c.Name;
            EXPECT_EQ(MissedAlarmText(a->Title(), missed[0].Occasion),
                      QStringLiteral("Missed alarm: %1 (at %2)")
                          .arg(a->Title(), AlarmTimeText(c.Occasion)));
        }
        // Nothing else changes: the alarm stays with its time and recurrence.
        EXPECT_EQ(IndexInDocument(a), 0) << c.Name;
        EXPECT_EQ(DateTimeToMSecs(a->Time()), DateTimeToMSecs(c.Time)) << c.Name;
        EXPECT_EQ(a->Occurence()->Kind(), c.Kind) << c.Name;
        // The next catch-up, over the half hour after, neither rings nor reports again.
        if (m_list.IsRinging(a))
            m_list.Finish(a, false);
        // A TDateTime counts days and a day has 1440 minutes, so this is 08:30. The alarm at 09:00
        // is still ahead.
        m_clock.SetNow(now + 30.0 / 1440.0);
        EXPECT_TRUE(CheckAlarms(*m_doc, m_list).empty()) << c.Name;
        EXPECT_EQ(m_list.Count(), 0) << c.Name;
        // The list is shared by the cases, so it is emptied before the next one starts with an
        // earlier clock.
        m_list.Clear();
    }
}

// Each check looks at every occasion since the one before, whatever the
// moments of the checks: a daily alarm at 08:00 rings once and only once
// when the ticks come every second, late, at a start or a wake just after
// it, or when the clock is set back over it; checks that come too late tell
// it as missed. A mark of the checks far ahead of a corrected clock does not
// keep the alarms silent until then.
TEST_F(AlarmListTest, EveryOccasionBetweenTwoChecksIsLookedAtOnce)
{
    // A series of checks for one daily alarm at 08:00, with the total of ringings and missed
    // reports over the whole series.
    struct TCase {
        const char *Name;
        std::optional<TDateTime> StoredMark; // the document's, from the last run
        std::vector<TDateTime> Checks;       // the moments of the checks, in their order
        int Rings;
        int Missed;
    };
    const TDateTime mark = At(16, 7, 50, 0);
    // Five minutes late still rings while twenty minutes late is told as missed. Where the clock
    // is set back, the ringing at 07:59:59.005 covers the occasion, so passing 08:00 a second time
    // adds nothing.
    const TCase cases[] = {
        {"every second",
         mark,
         {At(16, 7, 59, 58, 5), At(16, 7, 59, 59, 5), At(16, 8, 0, 0, 5), At(16, 8, 0, 1, 5)},
         1,
         0},
        {"a tick three seconds late", mark, {At(16, 7, 59, 58, 5), At(16, 8, 0, 2, 5)}, 1, 0},
        {"a start one second after", mark, {At(16, 8, 0, 1)}, 1, 0},
        {"a start one and a half seconds after", mark, {At(16, 8, 0, 1, 500)}, 1, 0},
        {"a start without a mark, just after", std::nullopt, {At(16, 8, 0, 1, 500)}, 1, 0},
        {"a start five minutes after", mark, {At(16, 8, 5, 0)}, 1, 0},
        {"a start twenty minutes after", mark, {At(16, 8, 20, 0)}, 0, 1},
        {"the clock set forward over it", mark, {At(16, 7, 0, 0), At(16, 10, 0, 0)}, 0, 1},
        {"the clock set back an hour after it rang",
         mark,
         {At(16, 7, 59, 59, 5), At(16, 7, 0, 0), At(16, 7, 59, 59, 5), At(16, 8, 0, 0, 5),
          At(16, 8, 0, 1, 5)},
         1,
         0},
        {"a mark two days ahead of a corrected clock",
         At(18, 9, 0, 0),
         {At(16, 7, 59, 59, 5), At(16, 8, 0, 0, 5)},
         1,
         0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const IXMLConfigType doc = ParseConfig("<Config><Alarm/></Config>");
        const IXMLAlarmInfoType daily = doc->Alarm()->Add();
        daily->SetTitle(QStringLiteral("Daily"));
        daily->SetTime(At(1, 8, 0, 0));
        daily->SetSound(m_dir.filePath(QStringLiteral("wake.wav")));
        daily->Occurence()->SetKind(1);
        SetAlarmDays(*daily, WeekdayPreset(TAlarmKind::EveryDay));
        // Stored before the list is made, just as a document read at a start already holds its
        // mark. Without a value the document has none, as on a first run.
        if (c.StoredMark) {
            m_clock.SetNow(*c.StoredMark);
            SetAlarmsCheckedUntil(*doc, m_clock.UtcMSecs());
        }
        TAlarmList list(*doc, m_paths, m_status, m_player);
        int rings = 0;
        // The callbacks of the windows opened by the current check; emptied after each one.
        std::vector<std::function<void(bool)>> open;
        list.SetViewFactory([this, &rings, &open](const IXMLAlarmInfoType &alarm,
                                                  std::function<void(bool)> closed) {
            ++rings;
            open.push_back(std::move(closed));
            return std::make_unique<TFakeAlarmView>(m_log, alarm->Title());
        });
        int missed = 0;
        for (const TDateTime check : c.Checks) {
            m_clock.SetNow(check);
            // Added up over the checks, so an occasion reported twice would show as 2.
            missed += static_cast<int>(CheckAlarms(*doc, list).size());
            // Stopped at once: a second ringing would need an occasion of its own.
            for (const auto &close : open)
                close(false);
            open.clear();
        }
        EXPECT_EQ(rings, c.Rings);
        EXPECT_EQ(missed, c.Missed);
        // The mark in the document and the returned report must agree: one is there exactly when
        // the other is.
        EXPECT_EQ(ReadMissedAt(*daily).has_value(), c.Missed > 0);
    }
}

// A one-time alarm rung late and snoozed rings again five minutes after the
// late ringing, not five minutes after its missed moment (long gone).
TEST_F(AlarmListTest, SnoozeOfALateRingingCountsFromTheRinging)
{
    const IXMLAlarmInfoType once = AddAlarm(QStringLiteral("Late"), At(16, 7, 56, 0), 0);
    m_clock.SetNow(At(16, 7, 0, 0));
    // Puts 07:56 between the last check and the next, so at 08:00 it is four minutes late and
    // still rings.
    m_list.SetCheckedUntil(m_clock.UtcMSecs());
    CheckAt(At(16, 8, 0, 0));
    ASSERT_TRUE(m_list.IsRinging(once));
    m_log.Close.at(0)(true);
    // 08:05 is five minutes after the ringing at 08:00; counted from the occasion it would be
    // 08:01. An alarm that rang on time counts from its occasion instead.
    EXPECT_EQ(DateTimeToMSecs(once->Time()), DateTimeToMSecs(At(16, 8, 5, 0)));
    CheckAt(At(16, 8, 5, 0));
    EXPECT_TRUE(m_list.IsRinging(once));
}

// The marks and the moment of the last check are the program's own additions:
// a document without them reads as having none, and removing a mark leaves nothing behind.
TEST_F(AlarmListTest, MissedMarkAndCheckedMomentRoundTrip)
{
    const IXMLAlarmInfoType a = AddAlarm(QStringLiteral("Tea"), At(16, 5, 0, 0), 0);
    EXPECT_FALSE(ReadMissedAt(*a));
    EXPECT_FALSE(ReadAlarmsCheckedUntil(*m_doc));
    SetMissedAt(*a, At(16, 5, 0, 0));
    SetAlarmsCheckedUntil(*m_doc, 1'789'000'000'123);
    // Goes through the bytes a file would hold, so the values read below come from the text and
    // not from the first document's memory.
    const IXMLConfigType reread = ParseConfig(ConfigToFileBytes(*m_doc));
    const IXMLAlarmInfoType b = reread->Alarm()->AlarmInfo(0);
    EXPECT_EQ(DateTimeToMSecs(*ReadMissedAt(*b)), DateTimeToMSecs(At(16, 5, 0, 0)));
    EXPECT_EQ(ReadAlarmsCheckedUntil(*reread), 1'789'000'000'123);
    EXPECT_EQ(reread->Alarm()->Count(), 1);
    SetMissedAt(*b, std::nullopt);
    // Searches the whole output, so even an empty element left behind would be found.
    EXPECT_FALSE(ConfigToFileBytes(*reread).contains("MissedAt"));
}

// The running program moves its mark only past an alarm's occasion: between
// occasions the document stays unchanged, and the next start finds the same.
TEST_F(AlarmListTest, CheckedMomentMovesOnlyPastAnOccasion)
{
    AddAlarm(QStringLiteral("Tea"), At(16, 9, 0, 0), 0);
    m_clock.SetNow(At(16, 8, 0, 0));
    // Clock() gives the hand-set clock here, because the fixture's override is in place.
    const qint64 first = Clock().UtcMSecs();
    // Without a mark there is nothing to compare with, so the current moment is stored at once.
    AdvanceAlarmsCheckedUntil(*m_doc, first); // no mark yet
    EXPECT_EQ(ReadAlarmsCheckedUntil(*m_doc), first);
    m_clock.SetNow(At(16, 8, 59, 58));
    // Compared as file bytes, which catches a change anywhere in the document and not just in the
    // mark.
    const QByteArray before = ConfigToFileBytes(*m_doc);
    AdvanceAlarmsCheckedUntil(*m_doc, Clock().UtcMSecs());
    EXPECT_EQ(ConfigToFileBytes(*m_doc), before);
    // One second past the 09:00 occasion, so the mark now moves, and to the current moment rather
    // than to the occasion.
    m_clock.SetNow(At(16, 9, 0, 1));
    const qint64 past = Clock().UtcMSecs();
    AdvanceAlarmsCheckedUntil(*m_doc, past);
    EXPECT_EQ(ReadAlarmsCheckedUntil(*m_doc), past);
    // The clock set back behind the mark: the mark follows it.
    m_clock.SetNow(At(16, 7, 0, 0));
    AdvanceAlarmsCheckedUntil(*m_doc, Clock().UtcMSecs());
    EXPECT_EQ(ReadAlarmsCheckedUntil(*m_doc), Clock().UtcMSecs());
}

} // namespace
