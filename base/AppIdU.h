#pragma once

/// The program's application id: the name of its desktop entry, AppStream
/// data, icon, autostart entry and D-Bus service.
inline constexpr char AppId[] = "io.github.brisken.Brisken";
