/*
 * Replaces files by building the new contents under a temporary name and renaming it over the
 * target, so a reader finds the old file or the new one. The overload taking bytes forwards to the
 * one taking a callback, and the backup routine ends there too when it cannot make a hard link. A
 * failed write, flush, close or rename removes the temporary and raises EBriskenError with the
 * system's error text. Stamps are separate: they let a caller notice that a file changed.
 */
#include "base/AtomicFileU.h"

#include "config/ErrorsU.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The context of the messages that reach the user's error box.
struct TAtomicFileTexts {
    Q_DECLARE_TR_FUNCTIONS(TAtomicFile)
};

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// `message` names the file as %1 and the cause as %2.
[[noreturn]] void Raise(const QString &message, const QString &path, int err)
{
    throw EBriskenError(message.arg(path, ErrnoText(err)));
}

QByteArray TempNameFor(const QString &path)
{
    // The temporary lies in the target's own directory because a rename cannot cross file systems.
    // The random hex suffix keeps concurrent writers apart.
    return QFile::encodeName(path) + ".tmp-" +
           QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

void SyncDirectoryOf(const QString &path)
{
    // A rename is recorded in the directory, so the directory needs its own flush to survive a
    // power cut. Failure is ignored: the new file is already in place.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    WriteFileAtomically(path, [&bytes](const TFileWriter &write) {
        write(bytes.constData(), static_cast<size_t>(bytes.size()));
    });
}

void WriteFileAtomically(const QString &path,
                         const std::function<void(const TFileWriter &)> &produce)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = TempNameFor(path);
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno; // before the message is looked up, which may change it
        Raise(TAtomicFileTexts::tr("Cannot write %1: %2"), path, err);
    }

    // The rename would otherwise give the target the temporary's permissions, so an existing
    // file's mode is carried over first.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    int writeError = 0;
    // A write may take only part of a piece: if 4096 of 10000 bytes go out, the loop continues
    // with the remaining 5904. After a real error later pieces are skipped, and it is raised once
    // the producer returns.
    produce([fd, &writeError](const char *data, size_t left) {
        while (left > 0 && writeError == 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0) {
                if (errno != EINTR)
                    writeError = errno;
                continue;
            }
            data += n;
            left -= static_cast<size_t>(n);
        }
    });
    if (writeError != 0) {
        ::close(fd);
        ::unlink(temp.constData());
        Raise(TAtomicFileTexts::tr("Cannot write %1: %2"), path, writeError);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        Raise(TAtomicFileTexts::tr("Cannot write %1: %2"), path, err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        Raise(TAtomicFileTexts::tr("Cannot write %1: %2"), path, err);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        Raise(TAtomicFileTexts::tr("Cannot replace %1: %2"), path, err);
    }
    SyncDirectoryOf(path);
}

void ReplaceWithCopy(const QString &source, const QString &backup)
{
    const QByteArray src = QFile::encodeName(source);
    const QByteArray temp = TempNameFor(backup);
    // The link shares the source's inode, yet a later atomic save leaves the backup intact because
    // it renames a new inode over the source. link() refuses an existing name, hence the temporary
    // and the rename.
    if (::link(src.constData(), temp.constData()) == 0) {
        if (::rename(temp.constData(), QFile::encodeName(backup).constData()) != 0) {
            const int err = errno;
            ::unlink(temp.constData());
            Raise(TAtomicFileTexts::tr("Cannot replace %1: %2"), backup, err);
        }
        return;
    }
    // No hard links here (or another reason): copy the bytes instead.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EBriskenError(
            TAtomicFileTexts::tr("Cannot read %1: %2").arg(source, in.errorString()));
    WriteFileAtomically(backup, in.readAll());
}

TFileStamp StampOf(const QString &path)
{
    struct stat st {};
    TFileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Size = st.st_size;
    stamp.MTimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.Inode = st.st_ino;
    return stamp;
}
