#include "FakeActivitySource.h"
#include "tests/support/ManualClock.h"

#include "base/LocalTimesU.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/AwayTimeU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Timers started by hand at 12:00:00 UTC (local time = UTC here), input from a
// fake source through the program's activity hook, the watch asked once a
// second as the main tick asks it.
class AwayTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        // Far from 0, which "no input yet" leaves in the activity state.
        m_clock.SetTickCount(5'000'000);
        m_hook.SetSourceFactory([this] {
            auto source = std::make_unique<TFakeActivitySource>();
            m_source = source.get();
            TActivitySources sources;
            sources.push_back(std::move(source));
            return sources;
        });
        ASSERT_TRUE(m_hook.SetHook());
    }

    IXMLProjectType Start(const char *title, TProjectKind kind = TProjectKind::Manual)
    {
        const IXMLProjectType p = m_doc->WorkTime()->Add();
        p->SetTitle(QString::fromLatin1(title));
        WriteProjectKind(*p, kind);
        p->SetTimeNow(0);
        p->SetTimeWorked(0);
        ToggleProject(*p);
        return p;
    }
    // `seconds` of the main tick; the absences the watch gives meanwhile are kept.
    void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock.Advance(1000);
            CountWorkSecond(*m_doc->WorkTime());
            if (m_watch.WantsSample(m_hook.Activity(), m_minutes))
                m_hook.PollActivity();
            if (std::optional<TAbsence> a =
                    m_watch.Check(*m_doc->WorkTime(), m_hook.Activity(), m_minutes))
                m_asked.push_back(std::move(*a));
        }
    }
    void Input(int kind = MouseActivityKind) { m_source->Emit(kind); }
    // The user works until 12:01, is away until 12:47 and moves the mouse then.
    void AwayFrom1201To1247()
    {
        Tick(60);
        Input(KeybActivityKind);
        Tick(46 * 60);
        ASSERT_TRUE(m_asked.empty());
        Input();
        Tick(1); // 12:47:01
        ASSERT_EQ(m_asked.size(), 1u);
    }
    static qint64 At(int h, int m, int s = 0)
    {
        return QDateTime(QDate(2026, 6, 1), QTime(h, m, s), Qt::UTC).toMSecsSinceEpoch();
    }
    // What the history holds for a project, with the running session's seconds.
    qint64 HistorySum(const IXMLProjectType &p)
    {
        TLocalTimes times;
        qint64 sum = 0;
        for (const IXMLASessionType &s : p->WorkSessions()->Items())
            sum += times.Seconds(s->Started(), s->Finished());
        for (const TWorkAdjustment &a : ReadAdjustments(*p))
            sum += a.Seconds;
        return sum + (p->Status() == 1 ? p->TimeWorked() : 0);
    }

    TManualClock m_clock;
    TClockOverride m_override{m_clock};
    IXMLConfigType m_doc = NewConfig();
    TActivityHook m_hook{nullptr};
    TFakeActivitySource *m_source = nullptr;
    TAwayWatch m_watch;
    int m_minutes = 10;
    std::vector<TAbsence> m_asked;
};

TEST_F(AwayTimeTest, AbsenceIsFoundAtTheFirstInputAfterIt)
{
    const IXMLProjectType p = Start("Project");
    AwayFrom1201To1247();
    const TAbsence &a = m_asked.front();
    EXPECT_EQ(a.FromUtcMs, At(12, 1));
    EXPECT_EQ(a.ToUtcMs, At(12, 47));
    EXPECT_EQ(a.Titles, QStringList{QStringLiteral("Project")});
    EXPECT_EQ(AwayQuestionText(a).toStdString(),
              "You were away from 12:01 to 12:47 (46 minutes) while 'Project' was running.");
    EXPECT_TRUE(m_watch.Asking());
}

// Away from 12:01 to 12:47, answered at 12:47:01 or an hour later: Discard
// takes off exactly the 46 minutes the question names; the work before the
// leaving and after the return stays counted.
TEST_F(AwayTimeTest, AnswersTakeOffExactlyTheNamedPeriod)
{
    const struct {
        const char *Name;
        TAwayAnswer Answer;
        int AnsweredAfter; // seconds after 12:47:01
        bool Running;
        int Total;
        int TimeWorked; // the running session's count, or the stopped one's last
        std::vector<std::pair<qint64, qint64>> Sessions;
    } cases[] = {
        {"keep", TAwayAnswer::Keep, 0, true, 47 * 60 + 1, 47 * 60 + 1, {}},
        {"discard", TAwayAnswer::Discard, 0, true, 61, 1, {{At(12, 0), At(12, 1)}}},
        {"discard and stop",
         TAwayAnswer::DiscardAndStop,
         0,
         false,
         61,
         1,
         {{At(12, 0), At(12, 1)}, {At(12, 47), At(12, 47, 1)}}},
        {"discard an hour late",
         TAwayAnswer::Discard,
         3600,
         true,
         3661,
         3601,
         {{At(12, 0), At(12, 1)}}},
        {"discard and stop an hour late",
         TAwayAnswer::DiscardAndStop,
         3600,
         false,
         3661,
         3601,
         {{At(12, 0), At(12, 1)}, {At(12, 47), At(13, 47, 1)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        m_doc = NewConfig();
        m_asked.clear();
        m_watch = TAwayWatch();
        SetUp();
        const IXMLProjectType p = Start("Project");
        AwayFrom1201To1247();
        for (int i = 0; i < c.AnsweredAfter; i += 60) {
            Input();
            Tick(60);
        }
        m_watch.Answer(c.Answer);
        EXPECT_FALSE(m_watch.Asking());
        EXPECT_EQ(p->Status() == 1, c.Running);
        EXPECT_EQ(p->TimeNow(), c.Total);
        EXPECT_EQ(p->TimeWorked(), c.TimeWorked);
        ASSERT_EQ(p->WorkSessions()->Count(), int(c.Sessions.size()));
        for (int i = 0; i < int(c.Sessions.size()); ++i) {
            const IXMLASessionType s = p->WorkSessions()->ASession(i);
            EXPECT_EQ(DateTimeToMSecs(s->Started()),
                      DateTimeToMSecs(m_clock.LocalTimeOf(c.Sessions[size_t(i)].first)));
            EXPECT_EQ(DateTimeToMSecs(s->Finished()),
                      DateTimeToMSecs(m_clock.LocalTimeOf(c.Sessions[size_t(i)].second)));
        }
        EXPECT_EQ(HistorySum(p), p->TimeNow());
        Input();
        Tick(30);
        EXPECT_EQ(p->TimeNow(), c.Total + (c.Running ? 30 : 0));
        EXPECT_EQ(HistorySum(p), p->TimeNow());
    }
}

TEST_F(AwayTimeTest, OneQuestionForEveryRunningManualTimer)
{
    const IXMLProjectType a = Start("A");
    Tick(30);
    const IXMLProjectType b = Start("B");
    const IXMLProjectType automatic = Start("Auto", TProjectKind::Automatic);
    AwayFrom1201To1247();
    EXPECT_EQ(m_asked.front().Titles, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(AwayQuestionText(m_asked.front()).toStdString(),
              "You were away from 12:01 to 12:47 (46 minutes) while 'A' and 'B' were running.");
    const int automaticTotal = automatic->TimeNow();
    m_watch.Answer(TAwayAnswer::Discard);
    EXPECT_EQ(a->TimeNow(), 91); // 12:00:00 to 12:01:30, and the second since the return
    EXPECT_EQ(b->TimeNow(), 61);
    EXPECT_EQ(automatic->TimeNow(), automaticTotal); // its own rule stops it
    EXPECT_EQ(automatic->WorkSessions()->Count(), 0);
    for (const IXMLProjectType &p : {a, b})
        EXPECT_EQ(HistorySum(p), p->TimeNow());
}

TEST_F(AwayTimeTest, ThreeNamesInOneList)
{
    TAbsence a;
    a.FromUtcMs = At(12, 1, 59);
    a.ToUtcMs = At(12, 2, 1);
    a.Titles = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The minutes between the times shown, not the seconds rounded.
    EXPECT_EQ(AwayQuestionText(a).toStdString(),
              "You were away from 12:01 to 12:02 (1 minute) while 'A', 'B' and 'C' were running.");
}

TEST_F(AwayTimeTest, OneQuestionPerAbsence)
{
    Start("Project");
    AwayFrom1201To1247();
    // While it waits: more input, and another long pause, ask nothing.
    Input();
    Tick(5);
    Tick(30 * 60);
    Input();
    Tick(5);
    EXPECT_EQ(m_asked.size(), 1u);
    m_watch.Answer(TAwayAnswer::Keep);
    // The answer ends that absence; the user is back, so nothing follows soon.
    Tick(9 * 60);
    Input();
    Tick(1);
    EXPECT_EQ(m_asked.size(), 1u);
    // A new absence is a new question, from the last input before it.
    const qint64 lastInput = m_clock.UtcMSecs() - 1000;
    Tick(12 * 60);
    Input();
    Tick(1);
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked.back().FromUtcMs, lastInput);
}

TEST_F(AwayTimeTest, ZeroMinutesOrNoManualTimerAsksNothing)
{
    m_minutes = 0;
    Start("Project");
    Tick(120 * 60);
    Input();
    Tick(1);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(m_watch.WantsSample(m_hook.Activity(), m_minutes)); // nor sampled for it

    m_doc = NewConfig();
    m_minutes = 10;
    Start("Auto", TProjectKind::Automatic);
    Tick(120 * 60);
    Input();
    Tick(1);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(m_watch.WantsSample(m_hook.Activity(), m_minutes));
}

// Input from before the watch began (or none at all) does not date the
// absence: it begins no earlier than the timer.
TEST_F(AwayTimeTest, AbsenceBeginsNoEarlierThanTheWatch)
{
    Input();
    Tick(3600);
    Start("Project");
    Tick(1); // the watch begins here
    Tick(10 * 60);
    Input();
    Tick(1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked.front().FromUtcMs, At(13, 0, 1));
}

// A stop while the question waits has recorded the time away already: the
// answer cuts the absence out of that session instead of taking the time off
// again, and the part after the return stays, in its place among the sessions.
TEST_F(AwayTimeTest, StoppedWhileAskedIsCutOnce)
{
    const IXMLProjectType p = Start("Project");
    AwayFrom1201To1247();
    Tick(20);
    ToggleProject(*p); // stopped at 12:47:21
    ASSERT_EQ(p->WorkSessions()->Count(), 1);
    Tick(5);
    SetProjectTotal(*p, p->TimeNow() + 10);
    ToggleProject(*p); // a later session, 12:47:26 to 12:47:31
    Tick(5);
    ToggleProject(*p);
    m_watch.Answer(TAwayAnswer::Discard);
    EXPECT_EQ(p->Status(), 0); // stays stopped
    EXPECT_EQ(p->TimeNow(), 60 + 21 + 10 + 5);
    const std::pair<qint64, qint64> expected[] = {
        {At(12, 0), At(12, 1)}, {At(12, 47), At(12, 47, 21)}, {At(12, 47, 26), At(12, 47, 31)}};
    ASSERT_EQ(p->WorkSessions()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const IXMLASessionType s = p->WorkSessions()->ASession(i);
        EXPECT_EQ(DateTimeToMSecs(s->Started()),
                  DateTimeToMSecs(m_clock.LocalTimeOf(expected[i].first)))
            << i;
        EXPECT_EQ(DateTimeToMSecs(s->Finished()),
                  DateTimeToMSecs(m_clock.LocalTimeOf(expected[i].second)))
            << i;
    }
    EXPECT_EQ(ReadAdjustments(*p).size(), 1u);
    EXPECT_EQ(HistorySum(p), p->TimeNow());
}

// The computer slept during the absence: the session that the sleep ended is
// cut back to the moment the user left, and the one since the wake goes.
TEST_F(AwayTimeTest, SleepDuringTheAbsence)
{
    const IXMLProjectType p = Start("Project");
    Tick(60);
    Input();
    Tick(15 * 60); // found away at 12:11; asleep at 12:16
    EndSessionsAtSleep(*m_doc->WorkTime(), m_clock.UtcMSecs());
    m_clock.Sleep(30 * 60 * 1000);
    Tick(60); // awake since 12:46, the user back at 12:47
    Input();
    Tick(1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked.front().FromUtcMs, At(12, 1));
    EXPECT_EQ(m_asked.front().ToUtcMs, At(12, 47));
    m_watch.Answer(TAwayAnswer::Discard);
    EXPECT_EQ(p->TimeNow(), 61); // 12:00 to 12:01, and 12:47:00 to 12:47:01
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(HistorySum(p), p->TimeNow());
}

// A source that only samples (the idle time of the display server or the
// desktop) sees the input when polled. The watch asks for a sample only when
// an absence could have begun, and every second while the user is away.
class SampledAwayTimeTest : public AwayTimeTest {
protected:
    void SetUp() override
    {
        AwayTimeTest::SetUp();
        m_source->onPoll = [this] {
            if (m_lastInput != 0)
                m_source->Emit(MouseActivityKind, m_clock.TickCount() - m_lastInput);
        };
    }
    // The user works for `seconds`, with input every second that only a sample shows.
    void Work(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            m_lastInput = m_clock.TickCount();
            Tick(1);
        }
    }
    std::uint32_t m_lastInput = 0;
};

TEST_F(SampledAwayTimeTest, SamplesSeldomWhileTheUserWorksAndEverySecondWhileAway)
{
    Start("Project");
    Work(60 * 60);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_LE(m_source->polls, 7); // once each 10 minutes, not 3,600 times
    EXPECT_GE(m_source->polls, 5);
    m_source->polls = 0;
    Tick(15 * 60); // away from the last input, at 12:59:59, to 13:15
    Work(1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked.front().FromUtcMs, At(12, 59, 59));
    EXPECT_EQ(m_asked.front().ToUtcMs, At(13, 15));
    EXPECT_GE(m_source->polls, 5 * 60); // found away at 13:10, then every second
}

// A sample that arrives after the tick asked (a call over the session bus)
// shows the input that was there: no absence, and no question.
TEST_F(SampledAwayTimeTest, LateSampleShowingInputIsNoAbsence)
{
    bool pending = false;
    m_source->onPoll = [&pending] { pending = true; };
    Start("Project");
    for (int i = 0; i < 30 * 60; ++i) {
        if (pending) {
            pending = false;
            m_source->Emit(MouseActivityKind, m_clock.TickCount() - m_lastInput);
        }
        Work(1);
    }
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(m_watch.Asking());
}

} // namespace
