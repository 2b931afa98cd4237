#include "core/algemeen/bestandslot.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BestandSlot::BestandSlot(const QString &pad)
{
    m_fd = ::open(QFile::encodeName(pad).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

BestandSlot::~BestandSlot()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int BestandSlot::neemOver()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}
