#pragma once
// Whether the disk that holds a database is full. SQLite says "disk I/O
// error", not "database or disk is full", when it cannot make or grow its
// journal or shared-memory file on a full disk; the engine asks the file
// system here when an I/O error comes, so that a full disk is told as one
// (ErrorKind::DiskFull) to every caller.

#include <QString>

#include <optional>

namespace db {

// Less than this is left for the user on the disk: it is full for SQLite,
// which grows its files a page or a journal at a time.
inline constexpr qint64 kDiskFullBelowBytes = 1024 * 1024;

// True when the file system holding `path` (a file or a folder) has less
// than kDiskFullBelowBytes free for the user; a file system that cannot be
// asked counts as not full.
bool diskFull(const QString &path);

// The bytes free for the user on the file system holding `path`, or none
// when it cannot be asked. Tests stand in for a full disk with a probe of
// their own; nullptr asks the file system again.
using FreeSpaceProbe = std::optional<qint64> (*)(const QString &path);
void setFreeSpaceProbe(FreeSpaceProbe probe);

} // namespace db
