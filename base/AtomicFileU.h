#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

/// Replaces the file at `path` with `bytes` so that the file is always either
/// the old one or the new one whole: a temporary file beside it is written,
/// flushed to disk and renamed over it. Raises EBriskenError with the cause
/// ("No space left on device", "Permission denied") and leaves the old file as it was.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);

/// The same for contents produced piece by piece: `produce` is called once
/// with a function that writes a piece.
using TFileWriter = std::function<void(const char *data, size_t size)>;
void WriteFileAtomically(const QString &path,
                         const std::function<void(const TFileWriter &)> &produce);

/// Makes `backup` hold the current contents of `source` (a hard link where the
/// file system has them, else a copy). Raises EBriskenError on failure.
void ReplaceWithCopy(const QString &source, const QString &backup);

/// Identity of a file's current contents as far as the file system tells it.
struct TFileStamp {
    bool Exists = false;
    qint64 Size = 0;
    qint64 MTimeNs = 0;
    quint64 Inode = 0;
    bool operator==(const TFileStamp &) const = default;
};
TFileStamp StampOf(const QString &path);
