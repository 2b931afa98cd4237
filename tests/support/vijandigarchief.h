#pragma once
// Hostile archives for the tests of the archiver and the restore, made with
// the archiver itself: members with the names given, as stored (-jf keeps
// the paths as they are), links, comments, and a name longer than the
// archiver writes (its header lengthened afterwards).

#include "platform/shell/archiver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vijandig {

// Runs the archiver in `werk` with these arguments; its exit code.
inline int Arj(const QString &werk, const QStringList &argumenten, const QByteArray &invoer = {})
{
    QProcess p;
    p.setWorkingDirectory(werk);
    p.start(shell::archiverProgram(), argumenten);
    if (!p.waitForStarted())
        return -1;
    p.write(invoer);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitCode();
}

// An archive at `archief` of the files `namen` (relative to `werk`, made
// there with a line of text when missing), stored by these names.
inline int MaakArchief(const QString &werk, const QString &archief, const QStringList &namen,
                       const QStringList &schakelaars = {QStringLiteral("-jf")})
{
    QDir().mkpath(werk);
    for (const QString &n : namen) {
        // Folder by folder as the name has them, ".." included (a path
        // cleaned first would lose "a\nb" in "a\nb/../../x").
        const QStringList delen = n.split(QLatin1Char('/'));
        QByteArray pad = QFile::encodeName(werk);
        for (qsizetype i = 0; i + 1 < delen.size(); ++i) {
            pad += '/' + QFile::encodeName(delen[i]);
            ::mkdir(pad.constData(), 0755);
        }
        pad += '/' + QFile::encodeName(delen.last());
        struct stat st;
        if (::lstat(pad.constData(), &st) == 0)
            continue;
        const int fd = ::open(pad.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool geschreven = ::write(fd, "inhoud\n", 7) == 7;
            ::close(fd);
            if (!geschreven)
                return -1;
        }
    }
    return Arj(werk, QStringList{QStringLiteral("a"), QStringLiteral("-y")} + schakelaars +
                         QStringList{QFileInfo(archief).absoluteFilePath()} + namen);
}

inline quint32 Crc32(const QByteArray &b)
{
    quint32 crc = 0xffffffffu;
    for (const char c : b) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Gives the first member of the archive the name `naam` (any length the
// header holds): its header is written anew with its size and check sum.
inline bool HernoemEersteLid(const QString &archief, const QByteArray &naam)
{
    QFile f(archief);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray d = f.readAll();
    f.close();
    auto u16 = [&d](qsizetype at) { return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8); };
    auto kop = [&](qsizetype at) { return at + 4 <= d.size() && quint8(d[at]) == 0x60 && quint8(d[at + 1]) == 0xea; };
    // The archive's own header, its extended headers, then the first member's.
    qsizetype at = 0;
    if (!kop(at))
        return false;
    at += 4 + u16(at + 2) + 4;
    for (quint16 n = u16(at); n != 0; n = u16(at))
        at += 2 + n + 4;
    at += 2;
    if (!kop(at))
        return false;
    const quint16 grootte = u16(at + 2);
    const QByteArray basis = d.mid(at + 4, grootte);
    const int vast = quint8(basis[0]);
    const qsizetype eind = basis.indexOf('\0', vast);
    const QByteArray nieuw = basis.left(vast) + naam + '\0' + basis.mid(eind + 1);
    QByteArray h;
    h += char(0x60);
    h += char(0xea);
    h += char(nieuw.size() & 0xff);
    h += char(nieuw.size() >> 8);
    h += nieuw;
    const quint32 crc = Crc32(nieuw);
    for (int i = 0; i < 4; ++i)
        h += char((crc >> (8 * i)) & 0xff);
    d = d.left(at) + h + d.mid(at + 4 + grootte + 4);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(d) == d.size();
}

} // namespace vijandig
