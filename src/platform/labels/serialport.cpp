/*
 * Sends labels to a serial device through POSIX calls. The constructor opens the device and sets
 * it raw, and the descriptor stays open until the destructor. Opening a label file and setting the
 * text only store strings; print combines them through Vul and writes the bytes, waiting with poll
 * because the descriptor is non-blocking.
 */
#include "platform/labels/serialport.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace labels {

namespace {

speed_t Snelheid(int baudrate)
{
    switch (baudrate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // A speed not listed, such as 0 or 14400, falls back to 9600 rather than failing.
    default: return B9600;
    }
}

// Reads errno, so it must run before any other call can change it.
QString Reden() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

SerialPrinter::SerialPrinter(const Instellingen &instellingen) : m_instellingen(instellingen)
{
    const QString poort = instellingen.poort.trimmed();
    if (poort.isEmpty())
        throw PrinterFout(poort, QStringLiteral("geen poort ingesteld"));
    // O_NONBLOCK keeps the open from waiting for a carrier and a write from hanging on a full
    // buffer; O_NOCTTY keeps the device from becoming the program's controlling terminal.
    m_fd = ::open(poort.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw PrinterFout(poort, Reden());
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0) {
        // Saved before close, which may change errno. The close is needed here because the
        // destructor does not run when a constructor throws.
        const QString reden = Reden();
        ::close(m_fd);
        m_fd = -1;
        throw PrinterFout(poort, reden);
    }
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, Snelheid(instellingen.baudrate));
    ::cfsetospeed(&t, Snelheid(instellingen.baudrate));
    // Ignores the modem control lines, so a cable without carrier detect works.
    t.c_cflag |= CLOCAL;
    ::tcsetattr(m_fd, TCSANOW, &t);
}

SerialPrinter::~SerialPrinter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SerialPrinter::openLabelFile(const QString &file)
{
    // Cleared first, so an empty name or an unreadable file leaves no template and print sends the
    // bare text with a form feed.
    m_sjabloon.clear();
    if (file.trimmed().isEmpty())
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_sjabloon = QString::fromLatin1(f.readAll());
    return true;
}

QString SerialPrinter::objectNames(bool)
{
    return m_sjabloon.contains(QLatin1Char('{') + TekstObject + QLatin1Char('}')) || m_sjabloon.isEmpty()
               ? TekstObject
               : QString();
}

bool SerialPrinter::setText(const QString &object, const QString &text)
{
    if (object != TekstObject)
        return false;
    m_tekst = text;
    return true;
}

bool SerialPrinter::print(int copies, bool)
{
    const QByteArray label = Vul(m_sjabloon, m_tekst);
    QByteArray uit;
    // Zero or negative copies still give one label.
    for (int i = 0; i < qMax(1, copies); ++i)
        uit += label;
    QElapsedTimer klok;
    klok.start();
    qsizetype weg = 0;
    while (weg < uit.size()) {
        // One time limit covers all copies together, not each write.
        const qint64 over = TijdslimietMs - klok.elapsed();
        if (over <= 0)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(over));
        if (r < 0 && errno == EINTR)
            continue;
        // A result of 0 means that poll ran out of time.
        if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
        const ssize_t n = ::write(m_fd, uit.constData() + weg, size_t(uit.size() - weg));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        // The device may accept a part: of 100 bytes with 60 taken, the next round offers the
        // remaining 40.
        weg += n;
    }
    return true;
}

} // namespace labels
