/*
 * Drives the sound player's queue through a fake backend that records the files it is told to
 * start and ends or fails a sound when the test says so. Requests enter through PlaySoundFile or
 * Repeat, one sound plays at a time, and each end or failure passes the turn on: alarms first,
 * then ticks, then ordinary requests. The player also holds on to the file it last played, which
 * ReplayHeld can start again. Failures come back as signals, which the tests count with spies.
 */
#include "base/SoundPlayerU.h"
#include "tests/support/FakeSoundBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Extension is the expected text with its case kept; Playable is the verdict, which ignores case.
struct TExtensionCase {
    const char *Path;
    const char *Extension;
    bool Playable;
};

class SoundFileExtensionTest : public ::testing::TestWithParam<TExtensionCase> {};

TEST_P(SoundFileExtensionTest, FollowsTheLastDotUnlessASeparatorFollows)
{
    const TExtensionCase &c = GetParam();
    const QString path = QString::fromUtf8(c.Path);
    EXPECT_EQ(SoundFileExtension(path), QString::fromUtf8(c.Extension)) << c.Path;
    EXPECT_EQ(IsPlayableSoundPath(path), c.Playable) << c.Path;
}

// A slash, backslash or colon after the last dot means that the dot belongs to a folder or an
// earlier part, so there is no extension: "/s/dir.wav/sound" gives "". The whole extension must
// match, so ".wave" is not taken for ".wav".
INSTANTIATE_TEST_SUITE_P(Paths, SoundFileExtensionTest,
                         ::testing::Values(TExtensionCase{"/s/Tick.wav", ".wav", true},
                                           TExtensionCase{"/s/TICK.WAV", ".WAV", true},
                                           TExtensionCase{"/s/song.Mp3", ".Mp3", true},
                                           TExtensionCase{"/s/song.ogg", ".ogg", false},
                                           TExtensionCase{"/s/noextension", "", false},
                                           TExtensionCase{"", "", false},
                                           TExtensionCase{"/s/tick.wav.bak", ".bak", false},
                                           TExtensionCase{"/s/dir.wav/sound", "", false},
                                           TExtensionCase{"C:\\dir.mp3\\sound", "", false},
                                           TExtensionCase{"C:\\dir\\sound.mp3", ".mp3", true},
                                           TExtensionCase{"/s/a.wav:stream", "", false},
                                           TExtensionCase{"/s/a.wave", ".wave", false}));

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Four bytes are enough, as the fake backend decodes nothing; the player only needs the
        // files to exist. Tests that want a missing file use a name outside this list.
        for (const char *name :
             {"a.wav", "b.wav", "c.mp3", "tick.wav", "fallback.wav", "bell.wav", "alarm.wav"}) {
            QFile f(Path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
        m_player.SetBackend(&m_backend);
    }

    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the player goes before the backend it points to,
    // and the folder with the files goes last.
    QTemporaryDir m_dir;
    TFakeSoundBackend m_backend;
    TSoundPlayer m_player;
};

TEST_F(SoundPlayerTest, PlaysInRequestOrderOneAtATime)
{
    m_player.PlaySoundFile(Path("a.wav"));
    m_player.PlaySoundFile(Path("b.wav"));
    m_player.PlaySoundFile(Path("c.mp3"));
    EXPECT_EQ(m_backend.Started, QStringList{Path("a.wav")});
    EXPECT_TRUE(m_player.IsPlaying());
    // The sound that plays is not counted as pending.
    EXPECT_EQ(m_player.PendingCount(), 2);

    m_backend.End();
    EXPECT_EQ(m_backend.Started, (QStringList{Path("a.wav"), Path("b.wav")}));
    m_backend.End();
    m_backend.End();
    EXPECT_EQ(m_backend.Started, (QStringList{Path("a.wav"), Path("b.wav"), Path("c.mp3")}));
    EXPECT_FALSE(m_player.IsPlaying());
    // The last file stays held after it has ended, ready for a replay.
    EXPECT_EQ(m_player.HeldFile(), Path("c.mp3"));
}

TEST_F(SoundPlayerTest, IgnoresFilesThatAreNeitherWavNorMp3)
{
    // The file exists, so it is the extension alone that keeps it from playing.
    QFile f(Path("x.ogg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    m_player.PlaySoundFile(Path("x.ogg"));
    m_player.PlaySoundFile(QString());
    EXPECT_TRUE(m_backend.Started.isEmpty());
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(SoundPlayerTest, APendingTickIsNotQueuedTwice)
{
    using R = TSoundPlayer::TRequest;
    m_player.PlaySoundFile(Path("a.wav"));
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
    m_player.PlaySoundFile(Path("b.wav"));
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
    // One tick and b wait. The second and third tick were dropped, the third although b had been
    // queued in between.
    EXPECT_EQ(m_player.PendingCount(), 2);

    m_backend.End(); // a ends: the tick starts, and a new tick may wait (ahead of b)
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
    // The first tick is playing and no longer pending, so the new one was accepted: again one tick
    // and b.
    EXPECT_EQ(m_player.PendingCount(), 2);
    m_backend.End();
    m_backend.End();
    m_backend.End();
    EXPECT_EQ(m_backend.Started,
              (QStringList{Path("a.wav"), Path("tick.wav"), Path("tick.wav"), Path("b.wav")}));
}

TEST_F(SoundPlayerTest, AFileThatCannotBePlayedEndsItsTurnAndIsReported)
{
    QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav")));
    // Opening a named pipe for reading normally blocks until a writer appears, so a pipe must be
    // turned down although its name ends in .wav.
    ASSERT_EQ(mkfifo(Path("pipe.wav").toLocal8Bit().constData(), 0600), 0);

    m_player.PlaySoundFile(Path("missing.wav"));
    m_player.PlaySoundFile(Path("folder.wav"));
    m_player.PlaySoundFile(Path("pipe.wav"));
    m_player.PlaySoundFile(Path("a.wav"));
    // Nothing but the playable file reached the device, and nothing waits.
    EXPECT_EQ(m_backend.Started, QStringList{Path("a.wav")});
    // Each bad request fails within its own PlaySoundFile call, so all three reports are in before
    // any sound ends. The signal carries the path first, then the reason.
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed.at(0).at(0).toString(), Path("missing.wav"));
    EXPECT_TRUE(failed.at(0).at(1).toString().contains(QStringLiteral("does not exist")));

    m_backend.End();
    m_player.PlaySoundFile(Path("missing.wav"));
    EXPECT_EQ(failed.size(), 4) << "an ordinary request is told every time";
    EXPECT_FALSE(m_player.IsPlaying());

    // A failing tick is told once until its file plays again.
    using R = TSoundPlayer::TRequest;
    // The player is idle here, so each tick is tried at once and fails; only the first failure is
    // reported, taking the count from 4 to 5.
    m_player.PlaySoundFile(Path("tick-missing.wav"), R::UnlessPending);
    m_player.PlaySoundFile(Path("tick-missing.wav"), R::UnlessPending);
    EXPECT_EQ(failed.size(), 5);
    QFile tick(Path("tick-missing.wav"));
    ASSERT_TRUE(tick.open(QIODevice::WriteOnly));
    tick.close();
    // Now the file exists, though empty, and starts. That clears the memory of the earlier
    // failure, so removing the file and asking again gives a new report.
    m_player.PlaySoundFile(Path("tick-missing.wav"), R::UnlessPending);
    m_backend.End();
    ASSERT_TRUE(QFile::remove(Path("tick-missing.wav")));
    m_player.PlaySoundFile(Path("tick-missing.wav"), R::UnlessPending);
    EXPECT_EQ(failed.size(), 6) << "told again after it had played";
}

TEST_F(SoundPlayerTest, FailuresAndNoticesAreToldInTheUsersWords)
{
    QSignalSpy told(&m_player, &TSoundPlayer::ProblemReported);
    m_player.PlaySoundFile(Path("missing.wav"));
    ASSERT_EQ(told.size(), 1);
    // The message names the sound by its bare file name, then adds the reason, which holds the
    // full path.
    EXPECT_EQ(told.at(0).at(0).toString(),
              QStringLiteral("The sound \"missing.wav\" could not be played: The sound file "
                             "\"%1\" does not exist.")
                  .arg(Path("missing.wav")));

    // A failing tick is told once, like its SoundFailed.
    m_player.PlaySoundFile(Path("tick-missing.wav"), TSoundPlayer::TRequest::UnlessPending);
    m_player.PlaySoundFile(Path("tick-missing.wav"), TSoundPlayer::TRequest::UnlessPending);
    EXPECT_EQ(told.size(), 2);

    // A notice from the backend belongs to no sound and is passed on word for word.
    Q_EMIT m_backend.Notice(QStringLiteral("No sound output is available."));
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told.at(2).at(0).toString(), QStringLiteral("No sound output is available."));
}

TEST_F(SoundPlayerTest, ADeviceFailureEndsTheSoundAndTheQueueMovesOn)
{
    QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
    m_player.PlaySoundFile(Path("a.wav"));
    m_player.PlaySoundFile(Path("b.wav"));
    // The failure takes the place of an end: b starts without a call to End.
    m_backend.Fail(QStringLiteral("decoder error"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), QStringLiteral("decoder error"));
    EXPECT_EQ(m_backend.Started, (QStringList{Path("a.wav"), Path("b.wav")}));

    // A failure reported while the device starts is handled the same way.
    m_backend.FailNextSynchronously = true;
    m_player.PlaySoundFile(Path("c.mp3"));
    m_backend.End(); // b ends, c fails at once
    EXPECT_FALSE(m_player.IsPlaying());
    // The held file is emptied, not set back to b, which had played to its end just before; so
    // ReplayHeld has nothing to start.
    EXPECT_TRUE(m_player.HeldFile().isEmpty()) << "a failed file is not held";
    EXPECT_FALSE(m_player.ReplayHeld());
    EXPECT_EQ(failed.size(), 2);
}

TEST_F(SoundPlayerTest, TheFallbackPlaysInPlaceOfAFailedSound)
{
    // The fallback takes over the turn of the failed request, so it plays ahead of b, which was
    // asked for later.
    m_player.PlaySoundFile(Path("missing.wav"), TSoundPlayer::TRequest::Always,
                           Path("fallback.wav"));
    m_player.PlaySoundFile(Path("b.wav"));
    EXPECT_EQ(m_backend.Started, QStringList{Path("fallback.wav")});
    m_backend.End();
    EXPECT_EQ(m_backend.Started, (QStringList{Path("fallback.wav"), Path("b.wav")}));

    m_backend.End();
    m_player.PlaySoundFile(Path("a.wav"), TSoundPlayer::TRequest::Always, Path("fallback.wav"));
    // Here the file was found and had started; a failure in the middle of playing leads to the
    // fallback as well, and the fallback becomes the held file.
    m_backend.Fail(QStringLiteral("broken"));
    EXPECT_EQ(m_backend.Started.last(), Path("fallback.wav"));
    EXPECT_EQ(m_player.HeldFile(), Path("fallback.wav"));
}

TEST_F(SoundPlayerTest, RepeatPlaysItsOwnFileAfterATickTookThePlayer)
{
    m_player.PlaySoundFile(Path("a.wav"), TSoundPlayer::TRequest::Alarm);
    m_player.PlaySoundFile(Path("tick.wav"), TSoundPlayer::TRequest::UnlessPending);
    EXPECT_FALSE(m_player.Repeat(Path("a.wav"))) << "a is still playing";
    // The first End finishes the alarm and starts the tick, the second finishes the tick and
    // leaves the player idle.
    m_backend.End();
    m_backend.End();
    // The player holds the tick now; the ringing window still repeats its alarm.
    EXPECT_TRUE(m_player.Repeat(Path("a.wav")));
    EXPECT_EQ(m_backend.Started.last(), Path("a.wav"));
    m_backend.End();
    // The same path is started twice in a row, so only the number of starts shows that the second
    // Repeat did anything.
    const int starts = static_cast<int>(m_backend.Started.size());
    EXPECT_TRUE(m_player.Repeat(Path("a.wav"))) << "the held file is restarted";
    EXPECT_EQ(m_backend.Started.size(), starts + 1);
    EXPECT_EQ(m_backend.Started.last(), Path("a.wav"));
    EXPECT_FALSE(m_player.Repeat(Path("b.ogg"))) << "not a sound the player plays";
}

TEST_F(SoundPlayerTest, AlarmsGoFirstAndTicksAlternateWithStrikes)
{
    using R = TSoundPlayer::TRequest;
    // Noon with the bell: twelve strikes are queued at once.
    for (int i = 0; i < 12; ++i)
        m_player.PlaySoundFile(Path("bell.wav"), R::Always);
    // One strike plays and eleven wait, yet this tick will go ahead of all eleven.
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
    m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending); // one waits already
    // An alarm due in the same second waits for the strike that plays, no more.
    m_player.PlaySoundFile(Path("alarm.wav"), R::Alarm);
    // Ends the first strike. The alarm goes first although it was queued last, behind eleven
    // strikes and a tick.
    m_backend.End();
    EXPECT_EQ(m_backend.Started.last(), Path("alarm.wav"));
    EXPECT_FALSE(m_player.Repeat(Path("alarm.wav"))) << "its pass plays";
    m_backend.End();
    EXPECT_EQ(m_backend.Started.last(), Path("tick.wav"));
    // The ringing window's repetition is an alarm too: ahead of the strikes left.
    EXPECT_TRUE(m_player.Repeat(Path("alarm.wav")));
    // The tick is playing and the repetition just accepted is still queued; a second one would
    // make alarm passes pile up.
    EXPECT_FALSE(m_player.Repeat(Path("alarm.wav"))) << "one pass waits already";
    m_backend.End();
    EXPECT_EQ(m_backend.Started.last(), Path("alarm.wav"));
    // Ends the repeated alarm. No tick waits now, so the second strike starts.
    m_backend.End();
    // With the window closed, a tick comes due during each strike.
    QStringList order;
    // Each round begins with a strike playing. The tick queued during it plays next, and as no
    // other tick waits when that one ends, the next strike follows. So ticks go first without
    // starving the strikes.
    for (int i = 0; i < 2; ++i) {
        order << QFileInfo(m_backend.Started.last()).fileName();
        m_player.PlaySoundFile(Path("tick.wav"), R::UnlessPending);
        m_backend.End();
        order << QFileInfo(m_backend.Started.last()).fileName();
        m_backend.End();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("bell.wav"), QStringLiteral("tick.wav"),
                                  QStringLiteral("bell.wav"), QStringLiteral("tick.wav")}));
}

TEST_F(SoundPlayerTest, ReplayRepeatsTheHeldFileOnlyWhenNothingElseIsDue)
{
    EXPECT_FALSE(m_player.ReplayHeld()) << "nothing held yet";
    m_player.PlaySoundFile(Path("a.wav"));
    EXPECT_FALSE(m_player.ReplayHeld()) << "a is still playing";
    // An ordinary request this time, so it becomes the held file simply by being the last one
    // played.
    m_player.PlaySoundFile(Path("tick.wav"));
    m_backend.End();
    EXPECT_FALSE(m_player.ReplayHeld()) << "the tick plays";
    m_backend.End();
    // From now on the repetition plays the file the player opened last.
    EXPECT_TRUE(m_player.ReplayHeld());
    EXPECT_EQ(m_backend.Started.last(), Path("tick.wav"));
    EXPECT_TRUE(m_player.IsPlaying());
    // Queued while the replay plays: a replay takes its turn like any other sound and is not cut
    // short.
    m_player.PlaySoundFile(Path("b.wav"));
    m_backend.End();
    EXPECT_EQ(m_backend.Started.last(), Path("b.wav")) << "a request waits for the repetition";
}

TEST_F(SoundPlayerTest, WithoutADeviceRequestsWaitForOne)
{
    // A player of its own, as the one in the fixture already has a backend.
    TSoundPlayer player;
    player.PlaySoundFile(Path("a.wav"));
    EXPECT_EQ(player.PendingCount(), 1);
    TFakeSoundBackend backend;
    // Setting the backend is enough to start the waiting request; no further PlaySoundFile call is
    // needed.
    player.SetBackend(&backend);
    EXPECT_EQ(backend.Started, QStringList{Path("a.wav")});
}

} // namespace
