#pragma once

// What a test needs around a main window: a private data folder (also
// XDG_CONFIG_HOME, for the placement and autostart files) and the services of
// a run, as main() builds them.

#include "alarms/AlarmWakeU.h"
#include "app/DataFileBoxesF.h"
#include "app/MainF.h"
#include "app/components/TrayWatchF.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/SchedulerU.h"
#include "base/ServicesU.h"
#include "base/SleepWatchU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

class TShellEnvironment {
public:
    /// `assetsDir`: the program's read-only data folder (with the shipped Config.xml).
    explicit TShellEnvironment(const QString &assetsDir)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        // A desktop with a tray, as most are; the offscreen platform has none.
        TTrayWatch::SetOverride(true);
        // No way to wake the computer: a test arms no real alarm timer.
        TAlarmWake::OverridePlatformWakers([] { return TWakers{}; });
        m_paths.AssetsDir = assetsDir + QLatin1Char('/');
        m_paths.DataDir = m_dir.path() + QLatin1Char('/');
        m_paths.ConfigPath = m_paths.DataDir + QStringLiteral("Config.xml");
        m_paths.BackupPath = m_paths.DataDir + QStringLiteral("Backup.xml");
        m_dataFile =
            std::make_unique<TDataFile>(m_paths.ConfigPath, m_paths.BackupPath, m_boxes, m_status);
    }

    TShellEnvironment(const TShellEnvironment &) = delete;
    TShellEnvironment &operator=(const TShellEnvironment &) = delete;

    /// Writes `bytes` as the private folder's Config.xml and loads it as the
    /// document of the run, as the program does at start.
    TXMLConfigType &Load(const QByteArray &bytes)
    {
        QFile file(m_paths.ConfigPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        file.close();
        if (!m_dataFile->LoadData())
            qFatal("the test document cannot be loaded");
        return *m_dataFile->Document();
    }

    /// The loaded document of the run.
    TXMLConfigType &Document() const { return *m_dataFile->Document(); }

    /// The services of the run; the document must have been loaded.
    TServices Services()
    {
        return TServices{Document(),  m_paths,  m_status, m_scheduler,
                         *m_dataFile, m_sounds, *m_sleep};
    }

    /// A main window on the services of the run.
    std::unique_ptr<TMainForm> MakeMainForm(bool minimizeArgument = false,
                                            TMainForm::TStart start = TMainForm::TStart::Whole)
    {
        return std::make_unique<TMainForm>(Services(), m_boxes,
                                           minimizeArgument ? TMainForm::TStartArgument::Minimize
                                                            : TMainForm::TStartArgument::None,
                                           start);
    }

    /// Config.xml as it is on disk now (empty when missing).
    QByteArray ConfigOnDisk() const
    {
        QFile f(m_paths.ConfigPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const TDataPaths &Paths() const { return m_paths; }
    TStatusMessage &Status() { return m_status; }
    TScheduler &Scheduler() { return m_scheduler; }
    TDataFile &DataFile() { return *m_dataFile; }
    TSleepWatch &Sleep() { return *m_sleep; }
    /// Watches logind on `bus` (a stand-in's) from the next MakeMainForm on;
    /// by default nothing is watched on a bus and only the clock gap tells of a wake.
    void WatchSleepOn(const QDBusConnection &bus) { m_sleep = std::make_unique<TSleepWatch>(bus); }
    /// The private folder (data files and XDG_CONFIG_HOME).
    QString Dir() const { return m_dir.path(); }

    /// The Config.xml delivered with the program.
    QByteArray ShippedConfig() const
    {
        QFile f(m_paths.AssetsDir + QStringLiteral("Config.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    TDataPaths m_paths;
    TDataFileBoxes m_boxes;
    TStatusMessage m_status;
    TScheduler m_scheduler;
    TSoundPlayer m_sounds;
    std::unique_ptr<TDataFile> m_dataFile;
    std::unique_ptr<TSleepWatch> m_sleep =
        std::make_unique<TSleepWatch>(QDBusConnection(QStringLiteral("brisken-no-bus")));
};
