#pragma once

// The running processes by program name, for the automatic work timers and
// the application picker.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

/// A program name: the file name without directory, cut before its first "."
/// ("/opt/my.tool.bin" gives "my"); a name that starts with "." stays whole,
/// since the cut would leave nothing.
QString ProgramNameOfFile(const QString &path);

/// One program name per process found under `procRoot` (normally "/proc"):
/// the name of the executable the `exe` link points to, else (a process of
/// another user) the `comm` text. Kernel threads and zombies (no command line)
/// and entries that vanish or cannot be read while the folder is walked are
/// left out.
QStringList EnumerateProcesses(const QString &procRoot);

/// The process list with a 500 ms cache, so that every question asked within one
/// main tick shares one enumeration.
class TProcessControl {
public:
    using TEnumerator = std::function<QStringList()>;

    static constexpr std::uint32_t CacheLifetimeMs = 500;

    /// Lists the processes of `procRoot`; tests pass a fake tree.
    explicit TProcessControl(const QString &procRoot = QStringLiteral("/proc"));
    /// Lists the processes with `enumerate` (a fake process list in tests).
    explicit TProcessControl(TEnumerator enumerate);

    /// One name per running process, duplicates included.
    void GetProcessNames(QStringList &list);
    /// True when some process has the name `name`; A-Z and a-z compare equal,
    /// every other character must match exactly, and the whole name must match.
    bool IsProgramRunning(const QString &name);

    /// How many enumerations have run (the cache's effect is visible in tests).
    int EnumerationCount() const { return m_enumerations; }

private:
    void Refresh();

    TEnumerator m_enumerate;
    QStringList m_cachedNames;
    QSet<QString> m_foldedNames;
    std::uint32_t m_cacheTime = 0;
    bool m_cacheValid = false;
    int m_enumerations = 0;
};

/// A-Z to a-z, nothing else changed.
QString FoldAsciiCase(const QString &text);
