// Plays through the real Qt Multimedia device into the test sound server's null
// sink and records its monitor, so "it played" means a sound was made.
#include "base/ProcessEndU.h"
#include "base/SoundPlayerU.h"
#include "sounds/MediaWorkerU.h"
#include "sounds/QtSoundBackendU.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

namespace {

constexpr int Rate = 22050;

/// Writes a mono 16-bit WAV file holding a 440 Hz tone.
void WriteTone(const QString &path, int milliseconds)
{
    const int frames = Rate * milliseconds / 1000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < frames; ++i)
        out << static_cast<qint16>(12000.0 * std::sin(2 * M_PI * 440.0 * i / Rate));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream w(&f);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    w << static_cast<quint32>(36 + data.size());
    w.writeRawData("WAVEfmt ", 8);
    w << quint32(16) << quint16(1) << quint16(1) << quint32(Rate) << quint32(Rate * 2) << quint16(2)
      << quint16(16);
    w.writeRawData("data", 4);
    w << static_cast<quint32>(data.size());
    w.writeRawData(data.constData(), static_cast<int>(data.size()));
}

/// The loud stretches of a 16-bit stereo recording: how many separate bursts
/// louder than `threshold` there are, with at least 50 ms of quiet between them,
/// and how long they last together. A loaded machine can starve the sink, which
/// cuts one sound into several bursts but leaves its loud time whole, so the
/// checks below count loud time where that matters.
struct TLoudness {
    int Peak = 0;
    int Bursts = 0;
    int LoudMs = 0;
    QStringList Spans; // "start+length" in ms, for the failure message

    QString Describe() const
    {
        return QStringLiteral("peak %1, %2 ms loud in %3 bursts: %4")
            .arg(Peak)
            .arg(LoudMs)
            .arg(Bursts)
            .arg(Spans.join(QLatin1Char(' ')));
    }
};

TLoudness Measure(const QByteArray &pcm, int rate, int threshold)
{
    TLoudness result;
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    const qsizetype quietNeeded = rate * 2 / 20; // 50 ms of both channels
    qsizetype quiet = quietNeeded;
    qsizetype start = 0;
    qsizetype last = 0;
    const auto closeSpan = [&] {
        if (result.Bursts == 0)
            return;
        const auto ms = static_cast<int>((last - start) * 500 / rate);
        result.LoudMs += ms;
        result.Spans << QStringLiteral("%1+%2").arg(start * 500 / rate).arg(ms);
    };
    for (qsizetype i = 0; i < count; ++i) {
        const int v = std::abs(static_cast<int>(samples[i]));
        result.Peak = std::max(result.Peak, v);
        if (v > threshold) {
            if (quiet >= quietNeeded) {
                closeSpan();
                ++result.Bursts;
                start = i;
            }
            last = i;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    closeSpan();
    return result;
}

/// The threads of media pipelines (a file's type finder or parser) running in
/// this process, by thread id.
QSet<QString> PipelineThreads()
{
    QSet<QString> ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll();
        if (name.startsWith("typefind") || name.contains("parse"))
            ids << task;
    }
    return ids;
}

} // namespace

class RealSoundTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_noServer = qEnvironmentVariableIsSet("BRISKEN_TEST_NO_SOUND_SERVER");
        m_sink = qEnvironmentVariable("PULSE_SINK");
        if (m_sink.isEmpty() && !m_noServer)
            BRISKEN_QSKIP_NEED("no test sound server (PULSE_SINK is not set)");
        QVERIFY(m_dir.isValid());
        WriteTone(m_dir.filePath(QStringLiteral("tone.wav")), 300);
        m_player.SetBackend(&m_backend);
    }

    void init()
    {
        const bool noServerTest = QString::fromLatin1(QTest::currentTestFunction()) ==
                                  QLatin1String("noServerIsToldOnce");
        if (noServerTest != m_noServer)
            QSKIP(m_noServer ? "runs with a sound server" : "runs without a sound server");
    }

    void cleanup()
    {
        if (m_recorder.state() != QProcess::NotRunning) {
            m_recorder.kill();
            m_recorder.waitForFinished();
        }
    }

    void playedToneIsHeardOnTheSink()
    {
        StartRecording();
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(m_player.IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!m_player.IsPlaying(), 8000);
        const TLoudness loud = StopRecording();
        QVERIFY2(loud.Peak > 2000, qPrintable(loud.Describe()));
        QVERIFY2(IsToneTime(loud.LoudMs, 1), qPrintable(loud.Describe()));
    }

    // The ringing window's repetition replays the held file: every pass must be audible.
    void everyReplayIsAudible()
    {
        StartRecording();
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        for (int pass = 0; pass < 4; ++pass) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_player.IsPlaying(), 8000);
            QTest::qWait(150); // a gap the recording can see
            if (pass < 3)
                QVERIFY(m_player.ReplayHeld());
        }
        const TLoudness loud = StopRecording();
        QVERIFY2(loud.Bursts >= 4 && IsToneTime(loud.LoudMs, 4), qPrintable(loud.Describe()));
    }

    // Files the device cannot play end their turn; the next sound still plays.
    void unplayableFilesDoNotStallTheQueue()
    {
        QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
        const QString garbage = m_dir.filePath(QStringLiteral("garbage.wav"));
        QFile g(garbage);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4096, 'x'));
        g.close();
        const QString huge = m_dir.filePath(QStringLiteral("huge.mp3"));
        QFile h(huge);
        QVERIFY(h.open(QIODevice::WriteOnly));
        QVERIFY(h.resize(qint64(2) * 1024 * 1024 * 1024)); // sparse: no disk used
        h.close();
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.wav"));
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

        StartRecording();
        m_player.PlaySoundFile(garbage);
        m_player.PlaySoundFile(huge);
        m_player.PlaySoundFile(fifo);
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("missing.wav")));
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(m_player.PendingCount() == 0 && !m_player.IsPlaying(), 40000);
        const TLoudness loud = StopRecording();
        QStringList failures;
        for (const QList<QVariant> &f : failed)
            failures << f.at(0).toString() + QStringLiteral(": ") + f.at(1).toString();
        QVERIFY2(failed.size() == 4, qPrintable(failures.join(QLatin1Char('\n'))));
        // The tone, whole, and nothing of the files that failed.
        QVERIFY2(IsToneTime(loud.LoudMs, 1), qPrintable(loud.Describe()));
    }

    // A player kept after its sound holds its output stream open, which keeps
    // the sound server awake and wakes the program every second: it is let go
    // a while after the end.
    void endedPlayerIsLetGo()
    {
        m_backend.SetKeepEndedMs(500);
        // Players of the tests before may still be on their way out.
        const QSet<QString> before = PipelineThreads();
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_player.IsPlaying(), 8000);
        const auto ours = [&before] { return PipelineThreads().subtract(before); };
        QVERIFY(!ours().isEmpty()); // kept for the next sound at first
        QTRY_VERIFY_WITH_TIMEOUT(ours().isEmpty(), 5000);
        m_backend.SetKeepEndedMs(TMediaWorker::DefaultKeepEndedMs);
    }

    // Without a sound server the device "plays" silently: the user is told,
    // once, and sounds still end so the queue moves on.
    void noServerIsToldOnce()
    {
        QSignalSpy notices(&m_player, &TSoundPlayer::Notice);
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        m_player.PlaySoundFile(m_dir.filePath(QStringLiteral("tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(m_player.PendingCount() == 0 && !m_player.IsPlaying(), 30000);
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.at(0).at(0).toString().contains(QStringLiteral("No sound output")));
    }

private:
    /// Whether `loudMs` is the loud time of `count` plays of the 300 ms tone:
    /// none missing, nothing else heard. The first sound of a run loses about
    /// 100 ms of its head while the output stream starts; the rest are whole.
    static bool IsToneTime(int loudMs, int count)
    {
        return loudMs >= count * 300 - 150 && loudMs <= count * 350;
    }

    void StartRecording()
    {
        m_recording = m_dir.filePath(QStringLiteral("rec.raw"));
        QFile::remove(m_recording);
        m_recorder.setProgram(QStringLiteral("parecord"));
        m_recorder.setArguments({QStringLiteral("--latency-msec=20"), QStringLiteral("-d"),
                                 m_sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                 QStringLiteral("--channels=2"), m_recording});
        m_recorder.start();
        QVERIFY(m_recorder.waitForStarted());
        QTest::qWait(1000); // the recorder needs a moment before it hears anything
    }

    TLoudness StopRecording()
    {
        QTest::qWait(500);
        m_recorder.terminate();
        m_recorder.waitForFinished(5000);
        QFile f(m_recording);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return Measure(f.readAll(), 44100, 1000);
    }

    QString m_sink;
    bool m_noServer = false;
    QTemporaryDir m_dir;
    QString m_recording;
    QProcess m_recorder;
    TQtSoundBackend m_backend;
    TSoundPlayer m_player;
};

int main(int argc, char **argv)
{
    // The same program also runs on purpose without a server (test_sounds_no_server).
    if (!qEnvironmentVariableIsSet("BRISKEN_TEST_NO_SOUND_SERVER") &&
        SkipForMissingNeeds({TTestNeed::SoundServer}))
        return SkipExitCode;
    int status = 0;
    {
        QApplication app(argc, argv);
        QTEST_SET_MAIN_SOURCE_PATH
        RealSoundTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    EndProcess(status);
}
#include "RealSoundTest.moc"
