#pragma once

// What a test needs around a main window: a private data folder (also
// XDG_CONFIG_HOME, for the placement and autostart files), and the scheduler
// and the data file of a run, undone again at the end.

#include "app/DataFileBoxesF.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/SchedulerU.h"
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
        m_paths.AssetsDir = assetsDir + QLatin1Char('/');
        m_paths.DataDir = m_dir.path() + QLatin1Char('/');
        m_paths.ConfigPath = m_paths.DataDir + QStringLiteral("Config.xml");
        m_paths.BackupPath = m_paths.DataDir + QStringLiteral("Backup.xml");
        SetDataPaths(m_paths);
        m_scheduler = std::make_unique<TScheduler>();
        SetScheduler(m_scheduler.get());
        m_dataFile = std::make_unique<TDataFile>(m_paths.ConfigPath, m_paths.BackupPath,
                                                 DataFileBoxes(), StatusMessage());
        SetDataFile(m_dataFile.get());
    }

    ~TShellEnvironment()
    {
        SetDataFile(nullptr);
        m_dataFile.reset();
        SetScheduler(nullptr);
        m_scheduler.reset();
        ConfigRoot.reset();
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

    /// Config.xml as it is on disk now (empty when missing).
    QByteArray ConfigOnDisk() const
    {
        QFile f(m_paths.ConfigPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const TDataPaths &Paths() const { return m_paths; }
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
    std::unique_ptr<TScheduler> m_scheduler;
    std::unique_ptr<TDataFile> m_dataFile;
};
