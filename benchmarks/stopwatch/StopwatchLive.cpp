// Shows the stopwatch for a while and reports the CPU time the whole process
// used meanwhile, as a share of one core. Run under a real X server (Xvfb) by
// stopwatch_cpu.sh: stopwatch_live live|held|stopped|hidden|bare SECONDS
// "bare" is the yardstick: a plain black widget of the display's size
// repainted whole every 10 ms, i.e. what Qt and the X server cost for any such
// display. Both count the frames actually painted.
#include "base/DataPathsU.h"
#include "base/DisplayConnectionU.h"
#include "base/components/LcdFontF.h"
#include "stopwatch/StopwatchF.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class TBareDisplay : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
};

class TPaintCounter : public QObject {
public:
    qint64 Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s live|held|stopped|hidden|bare SECONDS\n", argv[0]);
        return 2;
    }
    const char *mode = argv[1];
    const int seconds = std::atoi(argv[2]);
    PrepareDisplayConnection(); // as the program does
    QApplication app(argc, argv);
    // The face the program registers at start.
    RegisterLcdFont(ResolveAssetsDir(QCoreApplication::applicationDirPath()));
    TStopwatchForm form(nullptr);
    form.ShowStopwatch();
    auto *start = form.findChild<QPushButton *>(QStringLiteral("StartButton"));
    auto *lap = form.findChild<QPushButton *>(QStringLiteral("LapButton"));

    double cpuAtStart = 0;
    qint64 frames = 0;
    TBareDisplay bare;
    bare.setFixedSize(243, 46);
    QTimer bareTimer;
    QObject::connect(&bareTimer, &QTimer::timeout, &bare, [&bare, &frames] {
        bare.update();
        ++frames;
    });

    QObject::connect(form.findChild<QTimer *>(QStringLiteral("StopwatchTimer")), &QTimer::timeout,
                     &form, [&frames] { ++frames; });
    TPaintCounter painted;
    form.findChild<QWidget *>(QStringLiteral("TheImage"))->installEventFilter(&painted);
    bare.installEventFilter(&painted);
    // Measure only the steady state, after the window has settled.
    QTimer::singleShot(1000, &form, [&] {
        if (std::strcmp(mode, "stopped") != 0)
            start->click();
        if (std::strcmp(mode, "held") == 0)
            lap->click();
        if (std::strcmp(mode, "hidden") == 0 || std::strcmp(mode, "bare") == 0)
            form.hide();
        if (std::strcmp(mode, "bare") == 0) {
            bare.show();
            // Repainted whole as often as the stopwatch's display timer ticks.
            bareTimer.start(form.FrameIntervalMs());
        }
        cpuAtStart = CpuSeconds();
        frames = 0;
        painted.Paints = 0;
        QTimer::singleShot(seconds * 1000, &app, [&] {
            const double used = CpuSeconds() - cpuAtStart;
            std::printf("%s for %d s: %.3f s CPU = %.2f %% of one core, %lld display timer "
                        "events, %lld frames painted\n",
                        mode, seconds, used, 100.0 * used / seconds, static_cast<long long>(frames),
                        static_cast<long long>(painted.Paints));
            std::fflush(stdout);
            app.quit();
        });
    });
    return app.exec();
}
