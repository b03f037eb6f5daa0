// The sound device's thread: a player stuck inside the media library must not
// stop the program, nor the sounds after it.
#include "sounds/MediaWorkerU.h"
#include "sounds/QtSoundBackendU.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

/// A stand-in for the media player: it either never returns from starting a
/// sound (until released), or plays every sound to its end at once.
class TScriptedWorker : public TMediaWorker {
public:
    TScriptedWorker(bool hangs, QSemaphore &release, std::atomic<int> &hung)
        : m_hangs(hangs)
        , m_release(release)
        , m_hung(hung)
    {}

protected:
    void Start(const QString &, int serial) override
    {
        if (m_hangs) {
            ++m_hung;
            m_release.acquire();
            return;
        }
        Q_EMIT Duration(serial, 40);
        Q_EMIT Ended(serial);
    }

private:
    bool m_hangs;
    QSemaphore &m_release;
    std::atomic<int> &m_hung;
};

} // namespace

class SoundThreadTest : public QObject {
    Q_OBJECT

private:
    QSemaphore m_release;
    std::atomic<int> m_hung{0};
    int m_made = 0;

    /// A device whose first player hangs and whose later ones play.
    std::unique_ptr<TQtSoundBackend> MakeBackend()
    {
        m_made = 0;
        m_hung = 0;
        auto backend = std::make_unique<TQtSoundBackend>(
            nullptr, [this] { return new TScriptedWorker(m_made++ == 0, m_release, m_hung); });
        backend->SetOpenTimeoutMs(400);
        return backend;
    }

private Q_SLOTS:
    void hungPlayerIsGivenUpAndTheNextSoundPlays()
    {
        auto backend = MakeBackend();
        QSignalSpy ended(backend.get(), &TSoundBackend::Ended);
        QSignalSpy failed(backend.get(), &TSoundBackend::Failed);

        QElapsedTimer started;
        started.start();
        backend->Start(QStringLiteral("/sounds/bell.wav"));
        QVERIFY(started.elapsed() < 200); // the start itself never waits for the player
        QTRY_COMPARE(m_hung.load(), 1);
        // The program goes on while the player hangs: this loop runs, and the
        // sound is reported stuck.
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral("The sound \"/sounds/bell.wav\" did not finish playing."));
        QCOMPARE(ended.size(), 0);

        // The next sound gets a new player on a new thread, and is heard.
        backend->Start(QStringLiteral("/sounds/chime.wav"));
        QVERIFY(ended.wait(5000));
        QCOMPARE(m_made, 2);
        backend->Restart();
        QVERIFY(ended.wait(5000));
        QCOMPARE(m_made, 2);
        QCOMPARE(failed.size(), 1);

        m_release.release(); // the stuck thread may end now
    }

    void endingWhilePlayerHangsDoesNotHang()
    {
        auto backend = MakeBackend();
        backend->SetOpenTimeoutMs(60000);
        backend->Start(QStringLiteral("/sounds/bell.wav"));
        QTRY_COMPARE(m_hung.load(), 1);
        QElapsedTimer ending;
        ending.start();
        backend.reset(); // a running thread's object destroyed would end the program
        QVERIFY(ending.elapsed() < 10000);
        m_release.release();
    }
};

QTEST_MAIN(SoundThreadTest)
#include "SoundThreadTest.moc"
