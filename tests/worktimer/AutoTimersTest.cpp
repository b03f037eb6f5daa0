/*
 * Checks the rules by which automatic timers start and stop, using a manual clock, a settable list
 * of running programs and injected input events in place of the real system. A test builds timers
 * in a fresh config, sets what runs and when input last came, then evaluates and reads back
 * status, seconds and sessions. Evaluation can be reached through a whole tick, which first moves
 * the clock and counts a second, or directly when the time must stay exactly where the test put
 * it. The text shown for a waiting timer is held to the same rules as the decision to count.
 */
#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/WorkTimeU.h"

#include <gtest/gtest.h>

namespace {

class AutoTimersTest : public ::testing::Test {
protected:
    // Kind 1 makes the timer automatic; tests that need a manual one set kind 0 afterwards. The
    // timer begins stopped with zero counts, and the activity flags default to asking for no
    // input.
    IXMLProjectType AddAuto(QStringList running, QStringList notRunning = {}, int mouse = 0,
                            int keyb = 0)
    {
        IXMLProjectType p = m_doc->WorkTime()->Add();
        p->SetTitle(QStringLiteral("auto"));
        p->SetKind(1);
        p->SetMouseActivity(mouse);
        p->SetKeybActivity(keyb);
        p->SetStatus(0);
        p->SetTimeWorked(0);
        p->SetTimeNow(0);
        for (const QString &n : running)
            p->ProgramsRunning()->Add(n);
        for (const QString &n : notRunning)
            p->ProgramsNotRunning()->Add(n);
        return p;
    }
    // One main tick: the counting step before the evaluation.
    void Tick(qint64 ms = 1000)
    {
        // The order matters: a timer started by this evaluation gets no second for the tick that
        // started it, while a timer stopped by it has already been given its last second.
        m_clock.Advance(ms);
        CountWorkSecond(*m_doc->WorkTime());
        EvaluateAutomaticTimers(*m_doc->WorkTime(), m_processes, m_activity);
    }

    TManualClock m_clock;
    // Declared after the clock it refers to, so it is built after the clock and destroyed before
    // it.
    TClockOverride m_override{m_clock};
    IXMLConfigType m_doc = NewConfig();
    QStringList m_running;
    // The lambda reads the list when it is called, so a test changes what runs by assigning
    // m_running, with no need to rebuild this object.
    TProcessControl m_processes{[this] { return m_running; }};
    TInputActivity m_activity;
};

TEST_F(AutoTimersTest, StartsWhileProgramRunsAndRecordsSessionWhenItEnds)
{
    IXMLProjectType p = AddAuto({QStringLiteral("notepad")});
    Tick();
    EXPECT_EQ(p->Status(), 0);
    // The capital N differs from the timer's own "notepad", so the start also shows that names
    // match regardless of case.
    m_running = {QStringLiteral("Notepad")};
    Tick(); // starts; its first second is counted on the next tick
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(p->TimeNow(), 0);
    Tick(1000);
    Tick(1000);
    EXPECT_EQ(p->TimeWorked(), 2);
    m_running.clear();
    Tick(); // counted, then stopped
    EXPECT_EQ(p->Status(), 0);
    // Three ticks counted after the start: two while the program ran and the one that found it
    // gone. The session count goes back to 0 while the total keeps 3, matching the 3000 ms session
    // below.
    EXPECT_EQ(p->TimeNow(), 3);
    EXPECT_EQ(p->TimeWorked(), 0);
    ASSERT_EQ(p->WorkSessions()->Count(), 1);
    const IXMLASessionType s = p->WorkSessions()->ASession(0);
    EXPECT_EQ(DateTimeToMSecs(s->Finished()) - DateTimeToMSecs(s->Started()), 3000);
}

TEST_F(AutoTimersTest, DecisionTable)
{
    struct Case {
        const char *name;
        QStringList running, notRunning;
        int mouse, keyb;
        qint64 mouseAgo, keybAgo; // ms before the evaluation; -1: never since start
        bool counts;
    };
    const QString a = QStringLiteral("editor"), b = QStringLiteral("game");
    const Case cases[] = {
        {"program runs", {a}, {}, 0, 0, -1, -1, true},
        {"second of list runs", {QStringLiteral("x"), a}, {}, 0, 0, -1, -1, true},
        {"no program runs", {QStringLiteral("x")}, {}, 0, 0, 0, 0, false},
        {"empty list never counts", {}, {}, 0, 0, 0, 0, false},
        {"not-running program runs", {a}, {b}, 0, 0, -1, -1, false},
        {"not-running program absent", {a}, {QStringLiteral("x")}, 0, 0, -1, -1, true},
        {"only not-running list", {}, {QStringLiteral("x")}, 0, 0, -1, -1, false},
        {"mouse 15000 ms ago", {a}, {}, 1, 0, 15000, -1, true},
        {"mouse 15001 ms ago", {a}, {}, 1, 0, 15001, -1, false},
        {"mouse never", {a}, {}, 1, 0, -1, -1, false},
        {"keyb wanted, only mouse", {a}, {}, 0, 1, 0, -1, false},
        {"keyb wanted, keyb recent", {a}, {}, 0, 1, -1, 10, true},
        {"both wanted, only keyb", {a}, {}, 1, 1, -1, 0, false},
        {"both wanted, both recent", {a}, {}, 1, 1, 5, 14000, true},
        {"activity alone never starts", {QStringLiteral("x")}, {}, 1, 1, 0, 0, false},
    };
    m_running = {a, b};
    // With this value of 1048576, input 15000 ms ago is stamped 1033576 and still counts; 15001 ms
    // ago gives 1033575 and is too old.
    constexpr std::uint32_t now = 0x00100000u; // well past the 0 that "never" leaves
    for (const Case &c : cases) {
        m_doc = NewConfig();
        // Input left over from the previous case would otherwise satisfy a case that expects none.
        m_activity = TInputActivity();
        IXMLProjectType p = AddAuto(c.running, c.notRunning, c.mouse, c.keyb);
        // A non-zero count tells the two outcomes apart: a timer that starts keeps its 12, one
        // that must wait is reset to 0.
        p->SetTimeWorked(12);
        if (c.mouseAgo >= 0) {
            // The clock is set back to the moment of the input so that the event is stamped with
            // it; it must return to now before the evaluation.
            m_clock.SetTickCount(static_cast<std::uint32_t>(now - c.mouseAgo));
            m_activity.OnInputActivity(MouseActivityKind);
        }
        if (c.keybAgo >= 0) {
            m_clock.SetTickCount(static_cast<std::uint32_t>(now - c.keybAgo));
            m_activity.OnInputActivity(KeybActivityKind);
        }
        m_clock.SetTickCount(now);
        EvaluateAutomaticTimers(*m_doc->WorkTime(), m_processes, m_activity);
        EXPECT_EQ(p->Status(), c.counts ? 1 : 0) << c.name;
        EXPECT_EQ(p->TimeWorked(), c.counts ? 12 : 0) << c.name;
        // The reason shown for a waiting timer follows the same rules.
        EXPECT_EQ(WaitingReason(*p, m_processes, m_activity).isEmpty(), c.counts) << c.name;
    }
}

TEST_F(AutoTimersTest, AWaitingTimerSaysWhatItWaitsFor)
{
    struct Case {
        const char *name;
        QStringList running, notRunning;
        int mouse;
        const char *reason;
    };
    const Case cases[] = {
        {"its program",
         {QStringLiteral("/usr/bin/gimp"), QStringLiteral("krita")},
         {},
         0,
         "Waiting for: gimp, krita"},
        {"no program chosen", {}, {}, 0, "Waiting for: no program chosen"},
        {"a program to end",
         {QStringLiteral("editor")},
         {QStringLiteral("game"), QStringLiteral("x")},
         0,
         "Waiting until this ends: game"},
        {"activity", {QStringLiteral("editor")}, {}, 1, "Waiting for activity"},
        {"counts", {QStringLiteral("editor")}, {}, 0, ""},
    };
    // Both programs run, so "game" blocks its timer, while "x" in the same list is absent and is
    // left out of the reason.
    m_running = {QStringLiteral("editor"), QStringLiteral("game")};
    m_clock.SetTickCount(0x00100000u);
    for (const Case &c : cases) {
        m_doc = NewConfig();
        IXMLProjectType p = AddAuto(c.running, c.notRunning, c.mouse, 0);
        EXPECT_EQ(WaitingReason(*p, m_processes, m_activity).toStdString(), c.reason) << c.name;
    }
    // A manual timer waits for nobody.
    IXMLProjectType manual = AddAuto({QStringLiteral("absent")});
    // Its program is not running, so as an automatic timer it would give a reason; the kind alone
    // makes the text empty.
    manual->SetKind(0);
    EXPECT_TRUE(WaitingReason(*manual, m_processes, m_activity).isEmpty());
}

TEST_F(AutoTimersTest, ActivityAcrossTickWrap)
{
    IXMLProjectType p = AddAuto({QStringLiteral("editor")}, {}, 1, 0);
    m_running = {QStringLiteral("editor")};
    m_clock.SetTickCount(0xFFFFF000u);
    m_activity.OnInputActivity(MouseActivityKind);
    m_clock.SetTickCount(0x00001000u); // 8192 ms later, after the wrap
    // Evaluated directly, since a whole tick would add 1000 ms to the age under test. The later
    // tick value is the smaller number, so the age comes out as 8192 only by unsigned 32-bit
    // subtraction.
    EvaluateAutomaticTimers(*m_doc->WorkTime(), m_processes, m_activity);
    EXPECT_EQ(p->Status(), 1);
    m_clock.Advance(7000); // 15192 ms since the activity
    EvaluateAutomaticTimers(*m_doc->WorkTime(), m_processes, m_activity);
    EXPECT_EQ(p->Status(), 0);
}

TEST_F(AutoTimersTest, ManualTimersAreLeftAlone)
{
    IXMLProjectType p = AddAuto({QStringLiteral("editor")});
    p->SetKind(0);
    p->SetTimeWorked(77);
    Tick();
    EXPECT_EQ(p->Status(), 0);
    EXPECT_EQ(p->TimeWorked(), 77);
    // Started by hand while its program is absent: an automatic timer would be stopped by the next
    // tick.
    p->SetStatus(1);
    Tick();
    EXPECT_EQ(p->Status(), 1);
}

TEST_F(AutoTimersTest, StoppedTimerKeepsZeroSessionCountAndRestartKeepsEarlierCount)
{
    IXMLProjectType p = AddAuto({QStringLiteral("editor")});
    p->SetTimeWorked(40); // from before a restart
    Tick();
    EXPECT_EQ(p->TimeWorked(), 0);
    IXMLProjectType q = AddAuto({QStringLiteral("editor")});
    q->SetTimeWorked(40);
    // Set before q is first evaluated, so q goes straight to running and keeps its 40; p was
    // evaluated once with nothing running and lost its count.
    m_running = {QStringLiteral("editor")};
    Tick();
    EXPECT_EQ(q->Status(), 1);
    EXPECT_EQ(q->TimeWorked(), 40);
}

TEST_F(AutoTimersTest, OneEnumerationPerTickWithManyTimers)
{
    for (int i = 0; i < 50; ++i)
        AddAuto({QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i)});
    // Taking the difference leaves out enumerations made before the loop. Ten ticks over 50 timers
    // with 100 names must cost ten, one per tick and not one per timer.
    const int before = m_processes.EnumerationCount();
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(m_processes.EnumerationCount() - before, 10);
}

TEST_F(AutoTimersTest, HugeProgramList)
{
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many.append(QStringLiteral("prog%1").arg(i));
    // The running program matches the last wanted name. The unwanted ones are prog0 to prog99, of
    // which prog9 and prog99 are prefixes of it, so names must match whole or the timer would be
    // blocked.
    IXMLProjectType p = AddAuto(many, many.mid(0, 100));
    m_running = {QStringLiteral("PROG9999")};
    Tick();
    EXPECT_EQ(p->Status(), 1);
}

TEST_F(AutoTimersTest, DamagedElementsReadAsZero)
{
    m_doc = ParseConfig(
        QByteArrayLiteral("<Config><WorkTime>"
                          "<Project><Kind>1</Kind><MouseActivity>yes</MouseActivity><Status/>"
                          "<ProgramsRunning><Name>editor</Name></ProgramsRunning></Project>"
                          "<Project><Kind>x</Kind><Status>1</Status><TimeWorked>3</TimeWorked>"
                          "<ProgramsRunning><Name>nothing</Name></ProgramsRunning></Project>"
                          "</WorkTime></Config>"));
    m_running = {QStringLiteral("editor")};
    // Counting comes first, so the second project, already running, goes from 3 to 4, while the
    // first, whose empty status reads as stopped, starts only in the evaluation.
    Tick();
    const auto items = m_doc->WorkTime()->Items();
    EXPECT_EQ(items[0]->Status(), 1); // the unreadable flag asks for nothing
    EXPECT_EQ(items[1]->Status(), 1); // an unreadable kind is manual: left alone
    EXPECT_EQ(items[1]->TimeWorked(), 4);
}

} // namespace
