#pragma once

#include <QString>
#include <QStringList>

/// A settings program of a desktop and the fixed arguments that open one of its panels.
struct TSettingsCommand {
    QString Program;
    QStringList Arguments;
};

/// The desktops' date and time settings, most common first.
QList<TSettingsCommand> DateTimeSettingsCommands();
/// The desktops' network settings, most common first.
QList<TSettingsCommand> NetworkSettingsCommands();

/// Starts, detached, the first of `commands` whose program is on PATH.
/// Returns false when none is found or it does not start; callers stay silent.
bool StartFirstSettingsCommand(const QList<TSettingsCommand> &commands);
