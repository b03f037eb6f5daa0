/*
 * Decides where the read-only assets and the user's documents live, then fills an empty data
 * folder with the shipped configuration. The resolved paths are computed first and handed to the
 * later steps, which join file names directly onto the folders and so rely on their closing slash.
 */
#include "base/DataPathsU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(const QString &dir)
{
    // Relative folders are taken from the current directory. The root is already "/" after
    // cleaning, so the check keeps it from becoming "//".
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

} // namespace

QString ResolveAssetsDir(const QString &exeDir)
{
    const QString env = qEnvironmentVariable("BRISKEN_ASSETS_DIR");
    if (!env.isEmpty())
        return WithSlash(env);
    // An executable in /usr/bin gives /usr/bin/../share/brisken, cleaned to /usr/share/brisken/.
    const QString shared = exeDir + QStringLiteral("/../share/brisken");
    if (QFileInfo(shared).isDir())
        return WithSlash(shared);
    return WithSlash(exeDir);
}

TDataPaths ResolveDataPaths(const QString &dataDirOption, const QString &exeDir)
{
    TDataPaths p;
    p.AssetsDir = ResolveAssetsDir(exeDir);
    if (!dataDirOption.isEmpty()) {
        p.DataDir = WithSlash(dataDirOption);
    } else {
        const QFileInfo beside(exeDir + QStringLiteral("/Config.xml"));
        // The folder must be writable as well as the file, because an atomic save creates a
        // temporary beside Config.xml and renames it.
        if (beside.isFile() && beside.isWritable() && QFileInfo(exeDir).isWritable()) {
            p.DataDir = WithSlash(exeDir);
            p.Portable = true;
        } else {
            QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
            if (base.isEmpty() || !QDir::isAbsolutePath(base))
                base = QDir::homePath() + QStringLiteral("/.config");
            p.DataDir = WithSlash(base + QStringLiteral("/Brisken"));
        }
    }
    p.ConfigPath = p.DataDir + QStringLiteral("Config.xml");
    p.BackupPath = p.DataDir + QStringLiteral("Backup.xml");
    return p;
}

QString PrepareDataDir(const TDataPaths &paths)
{
    if (!QDir().mkpath(paths.DataDir))
        return QCoreApplication::translate("TDataPaths", "Cannot create the data folder %1")
            .arg(paths.DataDir);
    // A lone Backup.xml also prevents the copy: it may hold the user's data, and a fresh
    // Config.xml would be loaded in preference to it.
    if (QFileInfo::exists(paths.ConfigPath) || QFileInfo::exists(paths.BackupPath))
        return {};
    const QString shipped = paths.AssetsDir + QStringLiteral("Config.xml");
    if (!QFile::copy(shipped, paths.ConfigPath))
        return QCoreApplication::translate("TDataPaths", "Cannot copy %1 to %2")
            .arg(shipped, paths.ConfigPath);
    // The copy keeps the shipped file's read-only mode; the user's copy must be writable.
    QFile::setPermissions(paths.ConfigPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {};
}

QString ResolveSoundPath(const TDataPaths &paths, const QString &path)
{
    // An empty path stays empty; joined to the assets folder it would name the folder itself.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return paths.AssetsDir + path;
}
