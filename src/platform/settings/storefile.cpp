#include "platform/settings/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {
int g_lockWaitMs = 10000;
}

void setWriteLockWait(int milliseconds) { g_lockWaitMs = milliseconds; }

} // namespace settings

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

namespace {


// A kernel lock on "<file>.lock": it goes with the descriptor, so a program
// that dies while holding it cannot leave a stale lock behind. The holder
// removes the lock file before it lets go; whoever locked the removed file
// in the meantime sees that it is no longer the one under that name and
// tries again.
class WriteLock {
public:
    explicit WriteLock(const QString &path, int waitMs = g_lockWaitMs)
        : m_name(QFile::encodeName(path + QStringLiteral(".lock")))
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (m_fd < 0)
                m_fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (m_fd < 0)
                return;
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat held, named;
                if (::fstat(m_fd, &held) == 0 && ::stat(m_name.constData(), &named) == 0 &&
                    held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                    m_locked = true;
                    return;
                }
                ::close(m_fd);   // a removed lock file: take the new one
                m_fd = -1;
                continue;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (waited.elapsed() >= waitMs)
                return;
            ::usleep(5000);
        }
    }
    ~WriteLock()
    {
        if (m_locked)
            ::unlink(m_name.constData());
        if (m_fd >= 0)
            ::close(m_fd);   // drops the lock
    }
    bool locked() const { return m_locked; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_locked = false;
};

// What a write killed half way leaves beside the file: the save file's
// "<file>.XXXXXX" (six letters or digits). Only called under the file's
// lock, so none of them is being written.
void removeDeadTemporaries(const QString &path)
{
    const QFileInfo file(path);
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = file.absoluteDir();
    for (const QString &name : folder.entryList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
        if (ours.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

} // namespace

void removeLeftoversOnce(const QString &path)
{
    static QMutex mutex;
    static QSet<QString> done;
    {
        const QMutexLocker locker(&mutex);
        if (done.contains(path))
            return;
        done.insert(path);
    }
    // A writer at work now holds the lock: its file is left to it, and the
    // next program to start clears what it may leave.
    const WriteLock lock(path, 0);
    if (lock.locked())
        removeDeadTemporaries(path);
}

bool rewrite(const QString &path, const std::function<std::optional<QByteArray>(const QByteArray &)> &change)
{
    // Without the lock a second program could write between our read and our
    // write and one of the two changes would be lost: no lock, no write.
    const WriteLock lock(path);
    if (!lock.locked())
        return false;

    removeDeadTemporaries(path);
    const std::optional<QByteArray> before = readAll(path);
    if (!before)
        return false;   // unreadable: writing now would lose what it holds
    const std::optional<QByteArray> after = change(*before);
    if (!after || *after == *before)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(*after) == after->size() && out.commit();
}

} // namespace settings::detail
