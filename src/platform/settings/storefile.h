#pragma once
// What both stores share: reading a file again only when it changed on disk,
// and writing it whole through a temporary file under a lock file.

#include <QByteArray>
#include <QString>

#include <ctime>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace settings::detail {

// Identity, size and times of a file; a different stamp means the file
// changed (or appeared, or went away) since it was read. Every write
// replaces the file, so the inode number changes with it even when two
// writes fall within one tick of the file system's clock.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path);

// The file's bytes, or empty when it does not exist; nullopt when it exists
// but cannot be read.
std::optional<QByteArray> readAll(const QString &path);

// Runs `change` on the file's current bytes under the file's lock and writes
// what it returns in place of the file (nullopt: leave the file alone).
// Returns false when the file could not be written.
bool rewrite(const QString &path, const std::function<std::optional<QByteArray>(const QByteArray &)> &change);

} // namespace settings::detail
