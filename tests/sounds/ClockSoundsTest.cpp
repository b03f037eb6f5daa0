/*
 * Checks the clock's tick and its hourly strike with a clock moved by hand and a fake sound
 * backend, so no test waits for real time or needs a sound device. A table test covers the number
 * of strikes alone; the others go through the clock sounds object, which reads the document's
 * settings, hands file paths to the player and posts a text to the status. A test sets the time,
 * makes the call, then ends the sounds one by one and counts what was started. That count runs on
 * through the whole test, so later expectations include earlier strikes.
 */
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "sounds/ClockSoundsU.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The day is arbitrary and the same for all tests. Only the time of day matters to them.
TDateTime At(int h, int m, int s, int ms = 0)
{
    return EncodeDateTime(QDate(2026, 3, 14), QTime(h, m, s, ms));
}

struct TStrikeCase {
    int Hour, Minute, Second, MSec;
    int Strikes;
};

class HourlyPlayCountTest : public ::testing::TestWithParam<TStrikeCase> {};

// Midnight and noon both strike twelve, and the afternoon starts again at one: 13 gives 1 and 21
// gives 9.
TEST_P(HourlyPlayCountTest, BellStrikesTheHourOnATwelveHourDial)
{
    const TStrikeCase &c = GetParam();
    const TDateTime now = At(c.Hour, c.Minute, c.Second, c.MSec);
    EXPECT_EQ(HourlyPlayCount(THourlySound::Bell, now), c.Strikes) << c.Hour << ":" << c.Minute;
    // A kind only a hand-edited document holds strikes like the bell.
    EXPECT_EQ(HourlyPlayCount(static_cast<THourlySound>(7), now), c.Strikes);
    // A ring is played once, whatever the hour.
    EXPECT_EQ(HourlyPlayCount(THourlySound::Ring, now), 1);
}

INSTANTIATE_TEST_SUITE_P(Hours, HourlyPlayCountTest,
                         ::testing::Values(TStrikeCase{0, 0, 1, 0, 12},
                                           TStrikeCase{12, 0, 1, 0, 12},
                                           TStrikeCase{13, 0, 0, 500, 1},
                                           TStrikeCase{21, 0, 1, 0, 9}, TStrikeCase{1, 0, 0, 0, 1},
                                           TStrikeCase{11, 0, 1, 0, 11},
                                           TStrikeCase{23, 0, 1, 0, 11}));

class ClockSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Sound")));
        // Empty files are enough: the paths must exist, but the fake backend does not need any
        // sound data.
        for (const char *name : {"Sound/ClockTick.wav", "Sound/Bell.wav"}) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The path ends in a slash because the relative sound paths are joined straight onto it.
        m_paths.AssetsDir = m_dir.path() + QLatin1Char('/');
        // Well past the 10 s guard after the system start.
        m_clock.SetTickCount(5'000'000);
        m_player.SetBackend(&m_backend);
    }

    IXMLSoundsType Sounds() { return m_doc->Sounds(); }
    IXMLSoundEveryHourType Hourly() { return m_doc->Sounds()->SoundEveryHour(); }

    /// Ends sounds until the player is idle; returns how many were started.
    int DrainPlayer()
    {
        // Bounds the loop, so a player that never goes idle gives a wrong count instead of hanging
        // the test.
        int guard = 100;
        while (m_player.IsPlaying() && --guard > 0)
            m_backend.End();
        // Counts everything started since the test began, not just what this call ended.
        return static_cast<int>(m_backend.Started.size());
    }

    // Sets the time of day and makes one check. A test that goes on to another hour also advances
    // the clock, so the tick count moves on as well.
    void Hourly(TDateTime now)
    {
        m_clock.SetNow(now);
        m_sounds.CheckHourlySound();
    }

    QTemporaryDir m_dir;
    TDataPaths m_paths;
    // Ticks are off and the hourly sound is a bell, kind 2, with a relative path. Tests change
    // single settings from here.
    IXMLConfigType m_doc = ParseConfig("<Config><Sounds><TickEverySecond>0</TickEverySecond>"
                                       "<SoundEveryHour><Kind>2</Kind>"
                                       "<FilePath>Sound/Bell.wav</FilePath></SoundEveryHour>"
                                       "</Sounds></Config>");
    TManualClock m_clock;
    TClockOverride m_override{m_clock};
    TStatusMessage m_status;
    TFakeSoundBackend m_backend;
    TSoundPlayer m_player;
    // Works on the document, paths, status and player above, so it is declared last and destroyed
    // first.
    TClockSounds m_sounds{*m_doc, m_paths, m_status, m_player};
};

TEST_F(ClockSoundsTest, BellAtMidnightStrikesTwelveTimesFromTheAssetsFolder)
{
    Hourly(At(0, 0, 1));
    EXPECT_EQ(DrainPlayer(), 12);
    EXPECT_EQ(m_backend.Started.first(), m_dir.filePath(QStringLiteral("Sound/Bell.wav")));
    EXPECT_EQ(m_status.Text(), QStringLiteral("For whom the bell tolls..."));
    // The moment of the strike is remembered as a tick count, which is what keeps a second check
    // in the same hour from striking again.
    EXPECT_EQ(m_sounds.LastHourlySoundTick(), m_clock.TickCount());
}

TEST_F(ClockSoundsTest, StartsOnlyOnceWithinTheFirstSecondsOfAnHour)
{
    // Kind 1 plays once per hour, so each hour that starts adds exactly one to the count.
    Hourly()->SetKind(1);
    Hourly(At(14, 0, 0, 200));
    m_clock.Advance(1000);
    // Called directly, since Advance has already moved the time and setting it again is not
    // needed.
    m_sounds.CheckHourlySound(); // 14:00:01.2, still inside 1.8 s
    EXPECT_EQ(DrainPlayer(), 1);

    // A main tick that first comes 2 s after the hour starts nothing.
    m_clock.Advance(3600 * 1000);
    // Expects no new start: 2 s is past the 1.8 s window, so the count stays at 1.
    Hourly(At(15, 0, 2));
    EXPECT_EQ(DrainPlayer(), 1);
    // ... and one at 1.7 s does.
    m_clock.Advance(3600 * 1000);
    Hourly(At(16, 0, 1, 700));
    EXPECT_EQ(DrainPlayer(), 2);
}

TEST_F(ClockSoundsTest, TheGuardWorksAcrossTheTickCountWrap)
{
    Hourly()->SetKind(1);
    // This is 256 ms before the 32-bit count overflows, so the second below ends at 744.
    m_clock.SetTickCount(0xFFFFFF00u);
    Hourly(At(9, 0, 0, 100));
    m_clock.Advance(1000); // the tick count wraps
    // Makes sure the wrap really happened, otherwise the test would prove nothing.
    ASSERT_LT(m_clock.TickCount(), 0xFFFFFF00u);
    // Measured in unsigned 32-bit arithmetic, 744 is still 1000 ms after the start, so the check
    // counts as a repeat and not as a new hour.
    Hourly(At(9, 0, 1, 100));
    EXPECT_EQ(DrainPlayer(), 1);
}

TEST_F(ClockSoundsTest, NoneOrAnUnplayablePathPlaysNothing)
{
    Hourly()->SetKind(0);
    Hourly(At(10, 0, 0));
    // With kind 0 the hour is not even announced, unlike the empty path below.
    EXPECT_TRUE(m_status.Text().isEmpty());

    // An empty path plays nothing, but the hour is still announced.
    Hourly()->SetKind(1);
    Hourly()->SetFilePath(QString());
    // Moves the tick count well beyond 10 s, so the next hour is not taken for a repeat.
    m_clock.Advance(20000);
    Hourly(At(11, 0, 0));
    EXPECT_EQ(DrainPlayer(), 0);
    EXPECT_EQ(m_status.Text(), QStringLiteral("For whom the bell tolls..."));
}

TEST_F(ClockSoundsTest, AKindOnlyAHandEditedDocumentHoldsStrikesLikeTheBell)
{
    Hourly()->SetKind(7);
    Hourly(At(3, 0, 0));
    EXPECT_EQ(DrainPlayer(), 3);
    Hourly()->SetKind(-1);
    m_clock.Advance(20000);
    Hourly(At(4, 0, 0));
    // The count carries on: three strikes at 3:00 and four more at 4:00 for the negative kind.
    EXPECT_EQ(DrainPlayer(), 3 + 4);
}

TEST_F(ClockSoundsTest, UnreadableSettingsPlayNothingAndDoNotThrow)
{
    m_doc = ParseConfig("<Config><Sounds><TickEverySecond>often</TickEverySecond>"
                        "<SoundEveryHour><Kind>bell</Kind><FilePath>Sound/Bell.wav</FilePath>"
                        "</SoundEveryHour></Sounds></Config>");
    // The fixture's own object was built on the document just replaced, so this test needs one
    // that reads the new settings.
    TClockSounds sounds(*m_doc, m_paths, m_status, m_player);
    m_clock.SetNow(At(4, 0, 0));
    EXPECT_NO_THROW(sounds.PlayClockTick());
    EXPECT_NO_THROW(sounds.CheckHourlySound());
    EXPECT_EQ(DrainPlayer(), 0);
    EXPECT_TRUE(m_status.Text().isEmpty());
}

TEST_F(ClockSoundsTest, TicksFollowTheSettingAndNeverPileUp)
{
    m_sounds.PlayClockTick();
    EXPECT_EQ(DrainPlayer(), 0);

    Sounds()->SetTickEverySecond(1);
    // The first strike is playing and two are waiting when the ticks are asked for.
    Hourly(At(3, 0, 0)); // three strikes, then ticks during them
    for (int i = 0; i < 5; ++i)
        m_sounds.PlayClockTick();
    // Three strikes and one tick: of the five ticks asked for, only one is kept waiting.
    EXPECT_EQ(DrainPlayer(), 4);
    // The waiting tick goes between the strikes, not after the last one.
    const QString bell = m_backend.Started.first();
    EXPECT_EQ(m_backend.Started, (QStringList{bell, ClockTickPath(m_paths), bell, bell}));
    EXPECT_EQ(ClockTickPath(m_paths), m_dir.filePath(QStringLiteral("Sound/ClockTick.wav")));
}

TEST_F(ClockSoundsTest, AMissingTickFileDoesNotStopTheSteps)
{
    Sounds()->SetTickEverySecond(1);
    ASSERT_TRUE(QFile::remove(ClockTickPath(m_paths)));
    // The fixture does not connect the player's problems to the status, so this test does it to
    // see the message.
    QObject::connect(&m_player, &TSoundPlayer::ProblemReported, &m_status, &TStatusMessage::Show);
    EXPECT_NO_THROW(m_sounds.PlayClockTick());
    // Only the beginning is compared, because the reason that follows is not fixed here.
    EXPECT_TRUE(m_status.Text().startsWith(
        QStringLiteral("The sound \"ClockTick.wav\" could not be played: ")))
        << m_status.Text().toStdString();
    EXPECT_NO_THROW(Hourly(At(5, 0, 0)));
    EXPECT_EQ(DrainPlayer(), 5) << "the strikes still play";
}

TEST_F(ClockSoundsTest, RelativePathsLieInTheAssetsFolder)
{
    EXPECT_EQ(ResolveSoundPath(m_paths, QStringLiteral("Sound/Ring.wav")),
              m_dir.path() + QStringLiteral("/Sound/Ring.wav"));
    EXPECT_EQ(ResolveSoundPath(m_paths, QStringLiteral("/x/y.wav")), QStringLiteral("/x/y.wav"));
    // An empty path stays empty. Joined to the folder, it would name the assets folder itself as a
    // sound.
    EXPECT_EQ(ResolveSoundPath(m_paths, QString()), QString());
}

} // namespace
