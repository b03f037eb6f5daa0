#include "base/DataFileU.h"

#include "base/ClockU.h"

#include "base/StatusU.h"
#include "config/FieldReaderU.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcDataFile, "brisken.datafile", QtWarningMsg)

TLoadedDocument LoadDocument(const QString &configPath, const QString &backupPath)
{
    TLoadedDocument loaded;
    try {
        loaded.Document = LoadConfig(configPath);
        return loaded;
    } catch (const EBriskenError &e) {
        loaded.ConfigError = e.Message();
    }
    try {
        loaded.Document = LoadConfig(backupPath);
        loaded.FromBackup = true;
    } catch (const EBriskenError &e) {
        loaded.BackupError = e.Message();
    }
    return loaded;
}

QString FatalLoadMessage(const QString &configPath, const QString &backupPath,
                         const TLoadedDocument &loaded)
{
    // "\n\r" after the first line, as the message has always been written.
    return TDataFile::tr("Error reading data!") +
           QStringLiteral("\n\r%1: %2\n%3: %4")
               .arg(configPath, loaded.ConfigError, backupPath, loaded.BackupError);
}

TDataFile::TDataFile(QString configPath, QString backupPath, TDataFileHost &host,
                     TStatusMessage &status)
    : m_configPath(std::move(configPath))
    , m_backupPath(std::move(backupPath))
    , m_host(host)
    , m_status(status)
{}

bool TDataFile::LoadData()
{
    const TLoadedDocument loaded = LoadDocument(m_configPath, m_backupPath);
    if (!loaded.Document) {
        m_host.ShowFatalError(FatalLoadMessage(m_configPath, m_backupPath, loaded));
        return false;
    }
    m_document = loaded.Document;
    m_loadedFromBackup = loaded.FromBackup;
    m_autosaveSinceMs = Clock().MonotonicMSecs();
    if (loaded.FromBackup)
        qCWarning(lcDataFile) << "using" << m_backupPath << "because" << loaded.ConfigError;
    else
        m_goodStamp = StampOf(m_configPath);
    return true;
}

bool TDataFile::ConfigFileTrusted()
{
    const TFileStamp now = StampOf(m_configPath);
    if (!now.Exists)
        return false;
    if (m_goodStamp.Exists && now == m_goodStamp)
        return true;
    // Changed behind our back, or unreadable at start: only a readable file may
    // replace the backup.
    try {
        LoadConfig(m_configPath);
        return true;
    } catch (const EBriskenError &) {
        return false;
    }
}

void TDataFile::AddSaveHooks(std::function<void()> before, std::function<void()> after)
{
    if (before)
        m_beforeSave.push_back(std::move(before));
    if (after)
        m_afterSave.push_back(std::move(after));
}

bool TDataFile::SaveData()
{
    if (!m_document)
        return false;
    for (const std::function<void()> &hook : m_beforeSave)
        hook();
    if (ConfigFileTrusted()) {
        try {
            ReplaceWithCopy(m_configPath, m_backupPath);
        } catch (const EBriskenError &e) {
            // A failed backup does not stop the save.
            qCWarning(lcDataFile) << e.Message();
        }
    }
    try {
        WriteDataFile(m_configPath);
    } catch (const EBriskenError &e) {
        m_host.ShowErrorBox(e.Message());
        return false;
    }
    for (const std::function<void()> &hook : m_afterSave)
        hook();
    return true;
}

void TDataFile::WriteDataFile(const QString &path)
{
    WriteFileAtomically(path,
                        [this](const TFileWriter &write) { WriteConfig(*m_document, write); });
    if (path == m_configPath)
        m_goodStamp = StampOf(m_configPath);
    m_status.Show(tr("Configuration saved"));
}

int TDataFile::AutosaveMinutes(int setting)
{
    static const int minutes[] = {0, 1, 3, 10, 30, 60};
    if (setting <= 0)
        return 0;
    if (setting > 5)
        return 60;
    return minutes[setting];
}

int TDataFile::AutosaveMinutesSetting() const
{
    // A value that is not a number saves never, until the options dialog writes one.
    TFieldReader read;
    return AutosaveMinutes(
        read.Read(*m_document->Configuration(), &TXMLConfigurationType::Autosave, 0));
}

void TDataFile::AutosaveTick()
{
    // Counted in time, not in ticks: the main tick does not run every second
    // while nothing else needs it.
    const qint64 elapsedMs = Clock().MonotonicMSecs() - m_autosaveSinceMs;
    m_autosaveCounter = static_cast<int>(std::clamp<qint64>(elapsedMs / 1000, 0, INT_MAX));
    const int minutes = AutosaveMinutesSetting();
    // Due in this second counts as due: a sleeping tick runs in the second the
    // save falls in, often a little before its millisecond.
    if (minutes > 0 && elapsedMs > qint64{minutes} * 60'000 - 1000) {
        // Reset before saving: an error box opened by the save runs a nested
        // event loop, and the ticks inside it must not save again at once.
        m_autosaveSinceMs = Clock().MonotonicMSecs();
        m_autosaveCounter = 0;
        // An idle run changes nothing: writing the same bytes again would only
        // wake the disk (and the backup would become a copy of the same).
        if (!FileHoldsDocument())
            SaveData();
    }
}

bool TDataFile::FileHoldsDocument() const
{
    if (!m_document)
        return false;
    QFile file(m_configPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compared piece by piece as the document is written out: no copy of the
    // whole file form is kept.
    bool same = true;
    QByteArray piece;
    WriteConfig(*m_document, [&](const char *data, size_t size) {
        if (!same)
            return;
        piece.resize(static_cast<qsizetype>(size));
        same = file.read(piece.data(), piece.size()) == piece.size() &&
               std::memcmp(piece.constData(), data, size) == 0;
    });
    return same && file.atEnd();
}

qint64 TDataFile::MsUntilAutosave() const
{
    if (!m_document)
        return -1;
    const int minutes = AutosaveMinutesSetting();
    if (minutes <= 0)
        return -1;
    const qint64 elapsedMs = Clock().MonotonicMSecs() - m_autosaveSinceMs;
    return std::max<qint64>(0, qint64{minutes} * 60'000 - elapsedMs);
}
