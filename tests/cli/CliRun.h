#pragma once

#include "cli/CliMainU.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

/// What one call of brisken-cli gave.
struct TCliResult {
    int Status;
    QString Out;
    QString Err;
};

/// Runs brisken-cli on the data folder `dataDir`.
inline TCliResult RunCliOn(const QString &dataDir, QStringList args)
{
    args.prepend(dataDir);
    args.prepend(QStringLiteral("--data-dir"));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = RunCli(args, QStringLiteral("/nonexistent"), o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

/// Runs brisken-cli on a fixture data folder of this directory.
inline TCliResult RunCliWith(const QStringList &args, const char *fixture = "fixture")
{
    return RunCliOn(QStringLiteral(BRISKEN_CLI_FIXTURES "/") + QLatin1String(fixture), args);
}
