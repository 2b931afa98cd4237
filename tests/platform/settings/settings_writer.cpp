// Test helper: writes `count` keys "<prefix><n>" into one store, as a second
// program on the same machine would.
//   settings_writer ini <file> <section> <prefix> <count>
//   settings_writer reg <config folder> <section> <prefix> <count>
//   settings_writer ack <config folder> <section> <prefix> <count>
//       as reg, and prints each key once its write was acknowledged
//   settings_writer hold <config folder> - - -
//       takes the current-user registry's write lock, prints "held" and
//       waits until it is killed
//   settings_writer holdfile <file> - - -
//       the same on the write lock of another store file
//   settings_writer start <config folder> <ini file> <section> <name>
//       reads a registry value and an ini value as a program does when it
//       starts, and prints both

#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    const int count = a.at(5).toInt();
    if (a.at(1) == QLatin1String("ini")) {
        settings::IniFile ini(a.at(2));
        for (int i = 0; i < count; ++i)
            if (!ini.writeString(a.at(3), a.at(4) + QString::number(i), QString::number(i)))
                return 1;
    } else if (a.at(1) == QLatin1String("start")) {
        settings::setConfigFolder(a.at(2));
        const QString reg = settings::RegIniFile(QStringLiteral("Software\\velquist\\zarn5")).readString(a.at(4), a.at(5), QString());
        const QString ini = settings::IniFile(a.at(3)).readString(a.at(4), a.at(5), QString());
        std::printf("%s %s\n", qPrintable(reg), qPrintable(ini));
    } else if (a.at(1) == QLatin1String("hold") || a.at(1) == QLatin1String("holdfile")) {
        const QString file = a.at(1) == QLatin1String("hold")
                                 ? QDir(a.at(2)).filePath("registry-current-user.json")
                                 : a.at(2);
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QByteArray lock = QFile::encodeName(file + ".lock");
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return 1;
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            ::pause();
    } else {
        const bool ack = a.at(1) == QLatin1String("ack");
        settings::setConfigFolder(a.at(2));
        settings::RegIniFile reg(QStringLiteral("Software\\velquist\\zarn5"));
        for (int i = 0; i < count; ++i) {
            if (!reg.writeInteger(a.at(3), a.at(4) + QString::number(i), i))
                return 1;
            if (ack) {
                std::printf("%s%d\n", qPrintable(a.at(4)), i);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
