#include "platform/settings/storefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace settings::detail {

FileStamp stampOf(const QString &path)
{
    FileStamp s;
    std::error_code ec;
    const std::filesystem::path p(path.toStdString());
    const auto status = std::filesystem::status(p, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return s;
    s.exists = true;
    s.size = std::filesystem::file_size(p, ec);
    s.mtime = std::filesystem::last_write_time(p, ec);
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
