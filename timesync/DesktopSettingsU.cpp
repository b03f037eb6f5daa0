/*
 * Builds ordered lists of settings programs with their arguments and launches the first one
 * installed. The list order is the preference: StartFirstSettingsCommand stops at the first
 * program found on PATH, so moving an entry changes which panel opens where several are installed.
 */
#include "timesync/DesktopSettingsU.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

TSettingsCommand Command(const char *program, std::initializer_list<const char *> arguments)
{
    TSettingsCommand command{QString::fromLatin1(program), {}};
    for (const char *argument : arguments)
        command.Arguments << QString::fromLatin1(argument);
    return command;
}

} // namespace

QList<TSettingsCommand> DateTimeSettingsCommands()
{
    return {Command("gnome-control-center", {"datetime"}),
            Command("systemsettings", {"kcm_clock"}),
            Command("kcmshell6", {"kcm_clock"}),
            Command("kcmshell5", {"kcm_clock"}),
            Command("cinnamon-settings", {"calendar"}),
            Command("mate-time-admin", {}),
            Command("time-admin", {})};
}

QList<TSettingsCommand> NetworkSettingsCommands()
{
    return {Command("gnome-control-center", {"network"}),
            Command("systemsettings", {"kcm_networkmanagement"}),
            Command("kcmshell6", {"kcm_networkmanagement"}),
            Command("kcmshell5", {"kcm_networkmanagement"}),
            Command("cinnamon-settings", {"network"}),
            Command("nm-connection-editor", {})};
}

bool StartFirstSettingsCommand(const QList<TSettingsCommand> &commands)
{
    for (const TSettingsCommand &command : commands) {
        const QString path = QStandardPaths::findExecutable(command.Program);
        // A program that is found but fails to start ends the search: its false is returned and
        // later entries are not tried.
        if (!path.isEmpty())
            return QProcess::startDetached(path, command.Arguments);
    }
    // Also the result for an empty list.
    return false;
}
