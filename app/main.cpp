#include "app/BusServiceU.h"
#include "app/CommandLineU.h"
#include "app/DataFileBoxesF.h"
#include "app/ExitSignalsU.h"
#include "app/MainF.h"
#include "app/SingleInstanceU.h"
#include "app/TranslationsU.h"
#include "base/AppIdU.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/DisplayConnectionU.h"
#include "base/ProcessEndU.h"
#include "base/SchedulerU.h"
#include "base/ServicesU.h"
#include "base/SleepWatchU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "base/WallClockWatchU.h"
#include "base/components/LcdFontF.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLocale>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QStringList>

#include <clocale>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcMain, "brisken.main", QtWarningMsg)

// The program's version, as the About box and the manual page give it.
const char *const Version = "1.2";

int RunProgram(int argc, char **argv)
{
    // Help and version need no display: answered before the toolkit starts.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const TCommandLine early = ParseCommandLine(raw);
    if (early.Action == TCommandLine::TAction::Help) {
        std::fputs(CommandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (early.Action == TCommandLine::TAction::Version) {
        std::printf("brisken %s\n", Version);
        return 0;
    }

    PrepareDisplayConnection();
    QApplication app(argc, argv);
    // Numbers are written and read with a point, whatever the user's locale;
    // Qt's own number text never follows the locale, and dates and times do.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Brisken"));
    QCoreApplication::setApplicationVersion(QLatin1String(Version));
    QGuiApplication::setDesktopFileName(QLatin1String(AppId));
    // The program lives on in the tray; only Exit (or a granted close) ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The toolkit has taken its own options (-platform, -session) by now.
    const TCommandLine line = ParseCommandLine(QCoreApplication::arguments());
    if (line.Action == TCommandLine::TAction::Refuse) {
        std::fprintf(stderr, "brisken: %s\n\n%s", line.Problem.toLocal8Bit().constData(),
                     CommandLineUsage().toLocal8Bit().constData());
        return 2;
    }

    const QString runtimeDir = TSingleInstance::DefaultRuntimeDir();
    TSingleInstance instance(runtimeDir);
    // Without a folder private to this user there is no safe place for the
    // lock: the program then runs without the check.
    // A hidden start (the bus, brisken-cli) asks for no window: the running
    // instance stays as it is.
    if (!runtimeDir.isEmpty() && instance.CheckSingleInstance(!line.Hidden))
        return 0; // the running instance comes forward; nothing here is touched

    const TDataPaths paths = ResolveDataPaths(line.DataDir, QCoreApplication::applicationDirPath());
    // The user's language, not the C locale that numbers use (set above).
    InstallTranslations(paths.AssetsDir, QLocale::system());
    RegisterLcdFont(paths.AssetsDir);

    // The services of the run, handed to the windows that use them.
    TDataFileBoxes boxes;
    const QString prepareError = PrepareDataDir(paths);
    if (!prepareError.isEmpty()) {
        boxes.ShowFatalError(TDataFile::tr("Error reading data!") + QStringLiteral("\n\r") +
                             prepareError);
        return 1;
    }
    TStatusMessage status;
    TDataFile dataFile(paths.ConfigPath, paths.BackupPath, boxes, status);
    if (!dataFile.LoadData())
        return 1;
    TScheduler scheduler;
    // The tick sleeps while nothing is due: the wall clock (set, or reached
    // across a suspend) and the user's own actions wake it early.
    TWallClockWatch wallClock;
    scheduler.SetWallClockWatch(&wallClock);
    scheduler.RearmOnUserInput();
    TSoundPlayer sounds;
    TSleepWatch sleep(QDBusConnection::systemBus());
    const TServices services{
        *dataFile.Document(), paths, status, scheduler, dataFile, sounds, sleep};

    int result = 0;
    {
        TMainForm form(services, boxes,
                       line.Hidden     ? TMainForm::TStartArgument::Hidden
                       : line.Minimize ? TMainForm::TStartArgument::Minimize
                                       : TMainForm::TStartArgument::None,
                       TMainForm::TStart::PageFirst);
        // Scripts, panels and keys drive it over the session bus; without a
        // bus, or with the name taken, it runs as before.
        QString busError;
        if (!form.RemoteService().Register(QDBusConnection::sessionBus(), &busError))
            qCInfo(lcMain) << "not on the session bus:" << busError;
        QObject::connect(&instance, &TSingleInstance::ActivateRequested, &form,
                         &TMainForm::RestoreMainWindow);

        // Told to stop (kill, Ctrl+C, a closed terminal): save and end in order.
        TExitSignals exitSignals;
        QObject::connect(&exitSignals, &TExitSignals::ExitRequested, &form, [&form] {
            form.RunExitSteps(false);
            form.ExitProgram();
        });
        // The session may end: record and save now. It may also go on (a
        // cancelled logout), so nothing stops; the exit steps run when the program ends.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager &) { form.EndSession(); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &form,
                         [&form] { form.RunExitSteps(false); });

        form.ShowAtStart();
        result = QApplication::exec();
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Everything of the run, data saved and files closed, is done when
    // RunProgram returns; the libraries' own teardown is left out.
    EndProcess(RunProgram(argc, argv));
}
