#pragma once

// The names under which the running program can be driven from outside: its
// service on the session bus, its object and its interface. The interface's
// name carries its version: a change that breaks a client gets a new one.

#include "base/AppIdU.h"

#include <QString>

#include <string_view>

inline constexpr char RemoteService[] = "io.github.brisken.Brisken";
static_assert(std::string_view(RemoteService) == std::string_view(AppId));
inline constexpr char RemotePath[] = "/io/github/brisken/Brisken";
inline constexpr char RemoteInterface[] = "io.github.brisken.Brisken1";

/// The full name of the interface's error `name` ("UnknownTimer" ->
/// "io.github.brisken.Brisken1.Error.UnknownTimer").
inline QString RemoteErrorName(const QString &name)
{
    return QLatin1String(RemoteInterface) + QStringLiteral(".Error.") + name;
}
