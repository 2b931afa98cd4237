#pragma once
// Files for the mailing tests: written and read whole, and made so that
// nobody can replace them, not even root (the immutable flag of the file
// system), as a word processor's hold on its file does elsewhere.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Sets or clears the flag; false where the file system or the user cannot.
inline bool zetOnveranderlijk(const QString &pad, bool aan)
{
    const int fd = ::open(QFile::encodeName(pad).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int vlaggen = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &vlaggen) == 0;
    if (ok) {
        vlaggen = aan ? (vlaggen | FS_IMMUTABLE_FL) : (vlaggen & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &vlaggen) == 0;
    }
    ::close(fd);
    return ok;
}

inline void schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pad.toStdString();
    f.write(inhoud);
}

// The file's bytes, "<missing>" when it cannot be read.
inline QByteArray lees(const QString &pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
