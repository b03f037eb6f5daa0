/*
 * Sets up a Qt application without a GUI, passes the arguments after the program name to RunCli,
 * and returns its status as the exit code.
 */
#include "cli/CliMainU.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brisken-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRISKEN_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status =
        RunCli(app.arguments().mid(1), QCoreApplication::applicationDirPath(), out, err);
    out.flush();
    err.flush();
    return status;
}
