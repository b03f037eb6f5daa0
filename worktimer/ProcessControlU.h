#pragma once

// The running processes by program name, for the automatic work timers and
// the application picker.

#include "worktimer/ProcessNamesU.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// Walks the process folder `procRoot` (normally "/proc") again and again,
/// keeping each process's names between walks: a process whose `exe` link is
/// unchanged costs one readlink. Its `comm` and command line are read afresh
/// every RefreshWalks walks (spread over the processes by pid); an
/// interpreter's command line at every walk, since its script can change
/// without a new executable.
class TProcessWalker {
public:
    static constexpr unsigned RefreshWalks = 16;

    explicit TProcessWalker(QString procRoot);

    /// The names of every process found, read from its `exe` link, `comm` and
    /// command line (see NameProcess). Kernel threads and zombies and entries
    /// that vanish or cannot be read while the folder is walked are left out.
    std::vector<TProcessNames> Walk();

private:
    struct TEntry {
        std::string exe; // the link's bytes as read, empty when unreadable
        bool listed = false;
        bool interpreter = false;
        std::string cmdline; // an interpreter's arguments as read
        TProcessNames names;
        unsigned walk = 0;
    };

    QString m_root;
    std::unordered_map<long, TEntry> m_entries;
    unsigned m_walk = 0;
};

/// One walk of `procRoot` without anything kept (see TProcessWalker::Walk).
std::vector<TProcessNames> EnumerateProcesses(const QString &procRoot);

/// The process list with a 500 ms cache, so that every question asked within one
/// main tick shares one enumeration.
class TProcessControl {
public:
    using TEnumerator = std::function<std::vector<TProcessNames>()>;

    static constexpr std::uint32_t CacheLifetimeMs = 500;

    /// Lists the processes of `procRoot`; tests pass a fake tree.
    explicit TProcessControl(const QString &procRoot = QStringLiteral("/proc"));
    /// Lists the processes with `enumerate` (a fake process list in tests).
    explicit TProcessControl(TEnumerator enumerate);
    /// Lists processes known by one name each, as `enumerateNames` gives them.
    explicit TProcessControl(std::function<QStringList()> enumerateNames);

    /// One name per running process, duplicates included: the name the user
    /// knows it by (TProcessNames::shown).
    void GetProcessNames(QStringList &list);
    /// The programs to offer the user, each once (letter case counts), in the
    /// order found: no bare interpreter, which would match unrelated processes.
    QStringList RunningPrograms();
    /// True when some process has the name `name` among its names; A-Z and a-z
    /// compare equal, every other character must match exactly, and the whole
    /// name must match.
    bool IsProgramRunning(const QString &name);

    /// How many enumerations have run (the cache's effect is visible in tests).
    int EnumerationCount() const { return m_enumerations; }

private:
    void Refresh();

    TEnumerator m_enumerate;
    std::vector<TProcessNames> m_processes;
    QSet<QString> m_foldedNames;
    std::uint32_t m_cacheTime = 0;
    bool m_cacheValid = false;
    int m_enumerations = 0;
};
