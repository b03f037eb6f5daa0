#pragma once

#include "config/ConfigU.h"

#include <QString>

/// The longest wait before the question about time away, in minutes.
inline constexpr int MaxAwayQuestionMinutes = 480;

/// The settings of the options dialog.
struct TSettings {
    bool StoreLastActive = true;
    bool MinimizeToTray = true;
    bool DockForm = true;
    bool AutoStart = true;
    bool MinimizeOnStartup = true;
    bool NavigationBar = true;
    bool StatusBar = true;
    int Autosave = 1;             // "Every minute"
    int Theme = 1;                // "Office XP"
    int SyncFrequency = 1;        // "Every Hour"
    int AwayQuestionMinutes = 10; // 0: never ask
    QString SharedFolder;         // where the computers share their sessions; empty: off
    QString ComputerName;         // this computer's name there; empty: the host name
    QString CalendarUrl;          // the CalDAV calendar the sessions go to; empty: none
    QString CalendarUser;         // its user name (the password is in the Secret Service)
    bool WakeForAlarms = true;    // wake a suspended computer for the next alarm
    bool operator==(const TSettings &) const = default;
};

/// What "Set to &Defaults" puts into the dialog.
TSettings DialogDefaults();

/// Reads the settings from the document. A value that is not a number keeps
/// its dialog default; the first such failure's message goes to `firstError`.
TSettings ReadSettings(TXMLConfigType &root, QString *firstError = nullptr);

/// Writes the settings to the document (flags as 0 or 1).
void WriteSettings(TXMLConfigType &root, const TSettings &settings);

/// The radio button a stored value selects among `choices`: a value above the
/// last choice selects the last, a negative value selects none (-1).
int RadioIndexFor(int value, int choices);

/// The page to open at first show: `lastActivePage` when remembered and
/// within 0 to 4, else the first page.
int StartupPage(bool storeLastActive, int lastActivePage);

/// "The configuration file 'config.xml' contains invalid data!" with the cause.
QString InvalidDataMessage(const QString &cause);

/// The name under which this computer shares its work sessions: the one set,
/// else the host name.
QString EffectiveComputerName(const TSettings &settings);
