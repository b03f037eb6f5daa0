#pragma once

#include <QStringList>
#include <QTextStream>

/// Runs brisken-cli with its arguments (without the program name) and gives
/// the exit status: 0 success, 1 data unreadable or server silent, 2 wrong usage.
int RunCli(const QStringList &args, const QString &exeDir, QTextStream &out, QTextStream &err);
