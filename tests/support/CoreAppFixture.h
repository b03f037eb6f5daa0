#pragma once

#include <QCoreApplication>

// Timers and local sockets need an application object; one for the whole test program.
inline void EnsureCoreApplication()
{
    static int argc = 1;
    static char name[] = "brisken-test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
