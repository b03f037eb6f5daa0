#include "worktimer/ProcessControlU.h"

#include "base/ClockU.h"

#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// The cut of a program name on the raw bytes: after the last "/", before the
// first "." unless the name starts with one.
std::string_view NameBytes(std::string_view text, bool isPath)
{
    if (isPath) {
        const size_t slash = text.rfind('/');
        if (slash != std::string_view::npos)
            text.remove_prefix(slash + 1);
    }
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos && dot > 0)
        text = text.substr(0, dot);
    return text;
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

// Paths relative to the open process folder: no walk from "/" for every entry.
QString ReadExeName(int rootFd, const std::string &pid)
{
    char target[4096];
    const ssize_t n = readlinkat(rootFd, (pid + "/exe").c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target))
        return {};
    std::string_view path(target, static_cast<size_t>(n));
    // A replaced or removed executable still names the program that runs.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted))
        path.remove_suffix(deleted.size());
    // A program run from memory ("/memfd:name") has no file name: its comm names it.
    if (path.starts_with("/memfd:"))
        return {};
    return DecodeName(NameBytes(path, true));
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

// Used when the exe link cannot be read (another user's process). Kernel threads
// and zombies have no command line: they are no program the user runs.
QString ReadCommName(int rootFd, const std::string &pid)
{
    char buffer[256];
    if (ReadSmallFile(rootFd, pid + "/cmdline", buffer, 1) <= 0)
        return {};
    ssize_t size = ReadSmallFile(rootFd, pid + "/comm", buffer, sizeof buffer);
    while (size > 0 && (buffer[size - 1] == '\n' || buffer[size - 1] == '\0'))
        --size;
    if (size <= 0)
        return {};
    // A name, not a path: only the cut before the first "." applies.
    return DecodeName(NameBytes(std::string_view(buffer, static_cast<size_t>(size)), false));
}

} // namespace

QString ProgramNameOfFile(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QStringList EnumerateProcesses(const QString &procRoot)
{
    QStringList names;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(procRoot.toLocal8Bit().constData()), closedir);
    if (!dir)
        return names;
    const int rootFd = dirfd(dir.get());
    names.reserve(512);
    std::string pid;
    while (const dirent *entry = readdir(dir.get())) {
        if (!AllDigits(entry->d_name))
            continue;
        pid.assign(entry->d_name);
        QString name = ReadExeName(rootFd, pid);
        if (name.isEmpty())
            name = ReadCommName(rootFd, pid);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString FoldAsciiCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

TProcessControl::TProcessControl(const QString &procRoot)
    : m_enumerate([procRoot] { return EnumerateProcesses(procRoot); })
{}

TProcessControl::TProcessControl(TEnumerator enumerate)
    : m_enumerate(std::move(enumerate))
{}

void TProcessControl::Refresh()
{
    const std::uint32_t now = Clock().TickCount();
    if (m_cacheValid && static_cast<std::uint32_t>(now - m_cacheTime) < CacheLifetimeMs)
        return;
    m_cachedNames = m_enumerate();
    m_foldedNames.clear();
    m_foldedNames.reserve(m_cachedNames.size());
    for (const QString &name : std::as_const(m_cachedNames))
        m_foldedNames.insert(FoldAsciiCase(name));
    m_cacheTime = now;
    m_cacheValid = true;
    ++m_enumerations;
}

void TProcessControl::GetProcessNames(QStringList &list)
{
    Refresh();
    list = m_cachedNames;
}

bool TProcessControl::IsProgramRunning(const QString &name)
{
    Refresh();
    return m_foldedNames.contains(FoldAsciiCase(name));
}
