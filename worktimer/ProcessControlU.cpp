#include "worktimer/ProcessControlU.h"

#include "base/ClockU.h"

#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

bool AllDigits(const char *text)
{
    if (*text == '\0')
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// Bytes from the kernel in no promised encoding: undecodable names read as
// "unknown" rather than as a mangled text nobody can type.
QString DecodeName(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return decoder.hasError() ? QStringLiteral("unknown") : text;
}

// The exe link's target as the kernel gives it; empty when unreadable.
// Paths are relative to the open process folder: no walk from "/" for every
// entry.
std::string ReadExeLink(int rootFd, const std::string &pid)
{
    char target[4096];
    const ssize_t n = readlinkat(rootFd, (pid + "/exe").c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target))
        return {};
    return std::string(target, static_cast<size_t>(n));
}

QString ExePathOfLink(std::string_view path)
{
    // A replaced or removed executable still names the program that runs.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted))
        path.remove_suffix(deleted.size());
    // A program run from memory ("/memfd:name") has no file name: its comm names it.
    if (path.empty() || path.starts_with("/memfd:"))
        return {};
    return DecodeName(path);
}

ssize_t ReadSmallFile(int rootFd, const std::string &path, char *buffer, size_t size)
{
    const int fd = openat(rootFd, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = read(fd, buffer, size);
    close(fd);
    return n;
}

QString ReadComm(int rootFd, const std::string &pid)
{
    char buffer[64];
    ssize_t size = ReadSmallFile(rootFd, pid + "/comm", buffer, sizeof buffer);
    while (size > 0 && (buffer[size - 1] == '\n' || buffer[size - 1] == '\0'))
        --size;
    return size > 0 ? DecodeName(std::string_view(buffer, static_cast<size_t>(size))) : QString();
}

// The command line's arguments, NUL-separated. Only an interpreter needs more
// than argv[0]; the script comes early, so the first 4 KiB suffice.
QStringList SplitCommandLine(std::string_view bytes, bool all)
{
    QStringList argv;
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find('\0'), bytes.size());
        argv.append(DecodeName(bytes.substr(0, end)));
        if (!all)
            break;
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return argv;
}

} // namespace

TProcessWalker::TProcessWalker(QString procRoot)
    : m_root(std::move(procRoot))
{}

std::vector<TProcessNames> TProcessWalker::Walk()
{
    std::vector<TProcessNames> processes;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(m_root.toLocal8Bit().constData()), closedir);
    if (!dir) {
        m_entries.clear();
        return processes;
    }
    const int rootFd = dirfd(dir.get());
    ++m_walk;
    processes.reserve(std::max<size_t>(m_entries.size(), 512));
    std::string pid;
    char cmdline[4096];
    while (const dirent *entry = readdir(dir.get())) {
        if (!AllDigits(entry->d_name))
            continue;
        pid.assign(entry->d_name);
        const long pidNumber = std::strtol(pid.c_str(), nullptr, 10);
        std::string exe = ReadExeLink(rootFd, pid);
        TEntry &known = m_entries[pidNumber];
        const bool unchanged = known.walk != 0 && known.exe == exe &&
                               (static_cast<unsigned long>(pidNumber) + m_walk) % RefreshWalks != 0;
        known.walk = m_walk;
        if (unchanged && !known.interpreter) {
            if (known.listed)
                processes.push_back(known.names);
            continue;
        }
        known.exe = std::move(exe);
        const QString exePath = ExePathOfLink(known.exe);
        // Kernel threads and zombies have neither an executable nor a command
        // line: no program the user runs.
        const ssize_t size = ReadSmallFile(rootFd, pid + "/cmdline", cmdline, sizeof cmdline);
        // An interpreter is known by its script, which its arguments name.
        if (unchanged && size > 0 &&
            known.cmdline == std::string_view(cmdline, static_cast<size_t>(size))) {
            if (known.listed)
                processes.push_back(known.names);
            continue;
        }
        known.listed = false;
        known.interpreter = false;
        known.cmdline.clear();
        if (size <= 0 && exePath.isEmpty())
            continue;
        const std::string_view bytes(cmdline, static_cast<size_t>(std::max<ssize_t>(size, 0)));
        QStringList argv = SplitCommandLine(bytes, false);
        const QString program =
            ProgramNameOfFile(exePath.isEmpty() && !argv.isEmpty() ? argv.constFirst() : exePath);
        if (IsInterpreterName(program)) {
            argv = SplitCommandLine(bytes, true);
            known.interpreter = true;
            known.cmdline.assign(bytes);
        }
        // Every live process has a comm: without one it ended while being read.
        const QString comm = ReadComm(rootFd, pid);
        if (comm.isEmpty() && exePath.isEmpty())
            continue;
        known.names = NameProcess(exePath, comm, argv);
        known.listed = !known.names.names.isEmpty();
        if (known.listed)
            processes.push_back(known.names);
    }
    // Ended processes: their pids may come back as other programs.
    std::erase_if(m_entries, [this](const auto &item) { return item.second.walk != m_walk; });
    return processes;
}

std::vector<TProcessNames> EnumerateProcesses(const QString &procRoot)
{
    return TProcessWalker(procRoot).Walk();
}

TProcessControl::TProcessControl(const QString &procRoot)
    : m_enumerate([walker = std::make_shared<TProcessWalker>(procRoot)] { return walker->Walk(); })
{}

TProcessControl::TProcessControl(TEnumerator enumerate)
    : m_enumerate(std::move(enumerate))
{}

TProcessControl::TProcessControl(std::function<QStringList()> enumerateNames)
    : m_enumerate([enumerateNames = std::move(enumerateNames)] {
        std::vector<TProcessNames> processes;
        for (const QString &name : enumerateNames())
            processes.push_back({name, false, {name}});
        return processes;
    })
{}

void TProcessControl::Refresh()
{
    const std::uint32_t now = Clock().TickCount();
    if (m_cacheValid && static_cast<std::uint32_t>(now - m_cacheTime) < CacheLifetimeMs)
        return;
    m_processes = m_enumerate();
    m_foldedNames.clear();
    m_foldedNames.reserve(static_cast<qsizetype>(m_processes.size() * 3));
    for (const TProcessNames &process : m_processes)
        for (const QString &name : process.names)
            m_foldedNames.insert(FoldAsciiCase(name));
    m_cacheTime = now;
    m_cacheValid = true;
    ++m_enumerations;
}

void TProcessControl::GetProcessNames(QStringList &list)
{
    Refresh();
    list.clear();
    list.reserve(static_cast<qsizetype>(m_processes.size()));
    for (const TProcessNames &process : m_processes)
        list.append(process.shown);
}

QStringList TProcessControl::RunningPrograms()
{
    Refresh();
    QStringList programs;
    QSet<QString> seen;
    for (const TProcessNames &process : m_processes)
        if (!process.bareInterpreter && IsPickableProgramName(process.shown) &&
            !seen.contains(process.shown)) {
            seen.insert(process.shown);
            programs.append(process.shown);
        }
    return programs;
}

bool TProcessControl::IsProgramRunning(const QString &name)
{
    Refresh();
    return m_foldedNames.contains(FoldAsciiCase(name));
}
