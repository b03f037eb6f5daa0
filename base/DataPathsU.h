#pragma once

#include <QString>

/// Where the program's files are. Read-only files (font, sounds, help, maps,
/// the first Config.xml) come from the assets folder; Config.xml and
/// Backup.xml live in the data folder. Folder paths end with '/'.
struct TDataPaths {
    QString AssetsDir;
    QString DataDir;
    QString ConfigPath;
    QString BackupPath;
    bool Portable = false;
};

/// Resolves the folders: `dataDirOption` (from --data-dir) wins; a writable
/// Config.xml beside the executable means portable mode; otherwise the
/// per-user folder $XDG_CONFIG_HOME/Brisken/.
TDataPaths ResolveDataPaths(const QString &dataDirOption, const QString &exeDir);

/// The read-only data folder: $BRISKEN_ASSETS_DIR, else share/brisken beside
/// the executable's folder (installed or build tree), else the executable's folder.
QString ResolveAssetsDir(const QString &exeDir);

/// Creates the data folder and, when it holds neither Config.xml nor
/// Backup.xml, copies the shipped Config.xml there. Returns an error text, empty on success.
QString PrepareDataDir(const TDataPaths &paths);

/// A file path from the document (a sound, say): a relative one lies in the
/// read-only assets folder, so the shipped settings work from any install folder.
QString ResolveSoundPath(const TDataPaths &paths, const QString &path);
