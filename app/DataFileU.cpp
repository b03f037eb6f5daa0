#include "app/DataFileU.h"

#include "app/StatusU.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcDataFile, "brisken.datafile", QtWarningMsg)

namespace {
TDataFile *g_dataFile = nullptr;
}

TDataFile *DataFile()
{
    return g_dataFile;
}
void SetDataFile(TDataFile *file)
{
    g_dataFile = file;
}

TDataFile::TDataFile(QString configPath, QString backupPath, TDataFileHost *host)
    : m_configPath(std::move(configPath))
    , m_backupPath(std::move(backupPath))
    , m_host(host)
{}

bool TDataFile::LoadData()
{
    QString configError;
    try {
        ConfigRoot = LoadConfig(m_configPath);
        m_goodStamp = StampOf(m_configPath);
        return true;
    } catch (const EBriskenError &e) {
        configError = e.Message();
    }
    try {
        ConfigRoot = LoadConfig(m_backupPath);
        m_loadedFromBackup = true;
        qCWarning(lcDataFile) << "using" << m_backupPath << "because" << configError;
        return true;
    } catch (const EBriskenError &e) {
        // "\n\r" after the first line, as the message has always been written.
        m_host->ShowFatalError(tr("Error reading data!") +
                               QStringLiteral("\n\r%1: %2\n%3: %4")
                                   .arg(m_configPath, configError, m_backupPath, e.Message()));
        return false;
    }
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

bool TDataFile::SaveData()
{
    if (!ConfigRoot)
        return false;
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
        return true;
    } catch (const EBriskenError &e) {
        m_host->ShowErrorBox(e.Message());
        return false;
    }
}

void TDataFile::WriteDataFile(const QString &path)
{
    WriteFileAtomically(path, [](const TFileWriter &write) { WriteConfig(*ConfigRoot, write); });
    if (path == m_configPath)
        m_goodStamp = StampOf(m_configPath);
    ShowStatus(tr("Configuration saved"));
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

void TDataFile::AutosaveTick()
{
    ++m_autosaveCounter;
    const int minutes = AutosaveMinutes(ConfigRoot->Configuration()->Autosave());
    if (minutes > 0 && m_autosaveCounter >= minutes * 60) {
        // Reset before saving: an error box opened by the save runs a nested
        // event loop, and the ticks inside it must not save again at once.
        m_autosaveCounter = 0;
        SaveData();
    }
}
