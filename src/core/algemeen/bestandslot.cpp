#include "core/algemeen/bestandslot.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the open file is the one that has the name now.
bool HeeftDeNaam(int fd, const QByteArray &naam)
{
    struct stat open, genoemd;
    return ::fstat(fd, &open) == 0 && ::stat(naam.constData(), &genoemd) == 0 && open.st_ino == genoemd.st_ino &&
           open.st_dev == genoemd.st_dev;
}

} // namespace

BestandSlot::BestandSlot(const QString &pad) : m_naam(QFile::encodeName(pad))
{
    // Each new try meets a file that someone removed after locking it, so
    // the tries end with the holders.
    for (int poging = 0; poging < 1000; ++poging) {
        const int fd = ::open(m_naam.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return;
        }
        if (HeeftDeNaam(fd, m_naam)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

BestandSlot::~BestandSlot()
{
    if (m_fd < 0)
        return;
    // Only the holder of the file under the name removes it, so the name
    // cannot change between the look and the removal.
    if (!m_laatStaan && HeeftDeNaam(m_fd, m_naam))
        ::unlink(m_naam.constData());
    ::close(m_fd);
}

int BestandSlot::neemOver()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}
