#pragma once

#include <QString>
#include <QStringList>

/// What the program's command line asks for.
struct TCommandLine {
    enum class TAction { Run, Help, Version, Refuse };
    TAction Action = TAction::Run;
    bool Minimize = false; ///< "minimize": hidden when MinimizeOnStartup is on
    bool Hidden = false;   ///< "--hidden": hidden in any case
    QString DataDir;       ///< "--data-dir DIR" or "--data-dir=DIR"
    QString Problem;       ///< for Refuse: what was wrong, for the user
};

/// Reads the arguments (the first is the program). The words may come in any
/// order; "--help"/"-h" and "--version"/"-v" win over the rest; an unknown
/// option, a second data folder or a "--data-dir" without a folder is refused.
TCommandLine ParseCommandLine(const QStringList &args);

/// The usage text of `--help` and of a refusal.
QString CommandLineUsage();
