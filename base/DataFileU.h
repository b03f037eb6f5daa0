#pragma once

#include "base/AtomicFileU.h"
#include "config/ConfigU.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

/// What the data file needs from the windows: its two message boxes.
class TDataFileHost {
public:
    virtual ~TDataFileHost() = default;
    /// A box titled "Error" with an error icon and one OK button.
    virtual void ShowErrorBox(const QString &text) = 0;
    /// A box titled "Fatal error" with an error icon.
    virtual void ShowFatalError(const QString &text) = 0;
};

class TStatusMessage;

/// The document as read at start.
struct TLoadedDocument {
    /// Null when neither file could be read.
    IXMLConfigType Document;
    /// True when Config.xml could not be read and Backup.xml was.
    bool FromBackup = false;
    /// Why Config.xml could not be read; empty when it was.
    QString ConfigError;
    /// Why Backup.xml could not be read, when it was needed.
    QString BackupError;
};

/// Reads Config.xml, else Backup.xml: the one way the program and
/// brisken-cli read the data.
TLoadedDocument LoadDocument(const QString &configPath, const QString &backupPath);

/// The start-up's fatal message when neither file could be read: "Error
/// reading data!" with each file's path and cause.
QString FatalLoadMessage(const QString &configPath, const QString &backupPath,
                         const TLoadedDocument &loaded);

/// Loads the document at start (Config.xml, else Backup.xml), saves it (the
/// previous file kept as Backup.xml) and saves it automatically at the chosen interval.
class TDataFile {
    Q_DECLARE_TR_FUNCTIONS(TDataFile)

public:
    TDataFile(QString configPath, QString backupPath, TDataFileHost &host, TStatusMessage &status);

    /// Loads the document; on failure shows "Error reading data!" and returns false.
    bool LoadData();
    /// The document of this run (null before LoadData succeeded).
    const IXMLConfigType &Document() const { return m_document; }
    /// Writes Config.xml after keeping the previous one as Backup.xml; reports a failure.
    bool SaveData();
    /// What else a save does: `before` may still change the document (it is
    /// in this save), `after` follows a save that succeeded. Either may be empty.
    void AddSaveHooks(std::function<void()> before, std::function<void()> after);
    /// Writes the document to `path` atomically and shows "Configuration saved"; raises on failure.
    void WriteDataFile(const QString &path);
    /// The main tick's autosave step: saves when the chosen interval has passed
    /// since the load or the last autosave, unless Config.xml holds the
    /// document's bytes already (nothing changed since it was written).
    void AutosaveTick();
    /// Whether Config.xml holds exactly what a save would write now.
    bool FileHoldsDocument() const;
    /// Milliseconds until the next autosave is due (0: due now), -1 when
    /// autosave is off.
    qint64 MsUntilAutosave() const;

    /// Minutes between autosaves for an `Autosave` setting; 0 means never.
    /// Values below 0 mean never, values above 5 mean every hour.
    static int AutosaveMinutes(int setting);

    /// Whole seconds since the load or the last autosave, as of the last step.
    int AutosaveCounter() const { return m_autosaveCounter; }
    /// True when the start fell back to Backup.xml.
    bool LoadedFromBackup() const { return m_loadedFromBackup; }
    const QString &ConfigPath() const { return m_configPath; }
    const QString &BackupPath() const { return m_backupPath; }

private:
    bool ConfigFileTrusted();
    int AutosaveMinutesSetting() const;

    QString m_configPath;
    QString m_backupPath;
    TDataFileHost &m_host;
    TStatusMessage &m_status;
    IXMLConfigType m_document;
    int m_autosaveCounter = 0;
    qint64 m_autosaveSinceMs = 0; // monotonic clock
    bool m_loadedFromBackup = false;
    // Config.xml as last read or written whole by this program: a file that
    // still matches it needs no check before it becomes the backup.
    TFileStamp m_goodStamp;
    std::vector<std::function<void()>> m_beforeSave;
    std::vector<std::function<void()>> m_afterSave;
};
