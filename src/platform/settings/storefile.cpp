#include "platform/settings/storefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace settings::detail {

FileStamp stampOf(const QString &path)
{
    FileStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

std::optional<QByteArray> readAll(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool rewrite(const QString &path, const std::function<std::optional<QByteArray>(const QByteArray &)> &change)
{
    // The lock keeps a second program from writing between our read and our
    // write. When it cannot be had within a few seconds (a writer that
    // hangs), the write goes ahead: the replacement stays whole either way.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(15000);
    const bool locked = lock.tryLock(5000);

    const std::optional<QByteArray> before = readAll(path);
    if (!before)
        return false;   // unreadable: writing now would lose what it holds
    const std::optional<QByteArray> after = change(*before);
    bool ok = true;
    if (after && *after != *before) {
        QSaveFile out(path);
        ok = out.open(QIODevice::WriteOnly) && out.write(*after) == after->size() && out.commit();
    }
    if (locked)
        lock.unlock();
    return ok;
}

} // namespace settings::detail
