#pragma once
// What both stores share: reading a file again only when it changed on disk,
// and writing it whole through a temporary file under a kernel lock on a
// lock file beside it.

#include <QByteArray>
#include <QMap>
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
// Returns false when the file could not be written, and when its lock could
// not be had within the wait (another program holds it): then nothing is
// written.
bool rewrite(const QString &path, const std::function<std::optional<QByteArray>(const QByteArray &)> &change);

// Removes, the first time this program looks at the file, the temporary
// files that writes killed half way left beside it; not while another
// program is writing it.
void removeLeftoversOnce(const QString &path);

// The last read state of each file of one kind of store, read again only when
// the file changed on disk. `read` makes the store's document of the file's
// bytes (nullopt: the file exists but cannot be read).
template <class Doc>
class FileCache {
public:
    using Read = Doc (*)(const std::optional<QByteArray> &bytes);
    explicit FileCache(Read read) : m_read(read) {}

    const Doc &current(const QString &path)
    {
        auto it = m_files.find(path);
        if (it == m_files.end())
            removeLeftoversOnce(path);
        const FileStamp stamp = stampOf(path);
        if (it == m_files.end() || !(it->stamp == stamp))
            it = m_files.insert(path, Entry{stamp, m_read(readAll(path))});
        return it->doc;
    }

    // rewrite() of the file; the next current() reads it again.
    bool rewrite(const QString &path, const std::function<std::optional<QByteArray>(const QByteArray &)> &change)
    {
        const bool ok = detail::rewrite(path, change);
        m_files.remove(path);
        return ok;
    }

    void clear() { m_files.clear(); }

private:
    struct Entry {
        FileStamp stamp;
        Doc doc;
    };
    QMap<QString, Entry> m_files;
    Read m_read;
};

} // namespace settings::detail
