/*
 * Measures free space through a replaceable probe, or the file system when none is set.
 */
#include "platform/db/diskspace.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <atomic>

namespace db {

namespace {

std::optional<qint64> askFileSystem(const QString &path)
{
    const QFileInfo info(path);
    // A file, or a path that does not exist yet, is asked about through its parent folder.
    const QStorageInfo disk(info.isDir() ? path : info.absolutePath());
    if (!disk.isValid())
        return std::nullopt;
    return disk.bytesAvailable();
}

std::atomic<FreeSpaceProbe> g_probe{nullptr};

} // namespace

void setFreeSpaceProbe(FreeSpaceProbe probe) { g_probe = probe; }

bool diskFull(const QString &path)
{
    const FreeSpaceProbe probe = g_probe.load();
    const std::optional<qint64> free = probe ? probe(path) : askFileSystem(path);
    // No answer counts as not full.
    return free && *free < kDiskFullBelowBytes;
}

} // namespace db
