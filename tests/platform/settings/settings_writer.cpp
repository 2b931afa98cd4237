// Test helper: writes `count` keys "<prefix><n>" into one store, as a second
// program on the same machine would.
//   settings_writer ini <file> <section> <prefix> <count>
//   settings_writer reg <config folder> <section> <prefix> <count>

#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QStringList>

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
    } else {
        settings::setConfigFolder(a.at(2));
        settings::RegIniFile reg(QStringLiteral("Software\\velquist\\zarn5"));
        for (int i = 0; i < count; ++i)
            if (!reg.writeInteger(a.at(3), a.at(4) + QString::number(i), i))
                return 1;
    }
    return 0;
}
