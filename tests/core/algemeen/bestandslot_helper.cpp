// Test helper: a program that takes a file lock.
//   bestandslot_helper tel <lock> <counter file> <times>
//       takes the lock <times> times (trying again until it has it) and each
//       time adds 1 to the number in the counter file, read and written as
//       two steps, so two holders at once lose a count
//   bestandslot_helper houd <lock>
//       takes the lock, says "vast" (or "bezet") and holds it until killed

#include "core/algemeen/bestandslot.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <iostream>
#include <memory>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a.at(1) == QLatin1String("tel")) {
        const int keer = a.at(4).toInt();
        for (int i = 0; i < keer; ++i) {
            std::unique_ptr<BestandSlot> slot;
            while (!(slot = std::make_unique<BestandSlot>(a.at(2)))->vast())
                ::usleep(50);
            QFile teller(a.at(3));
            if (!teller.open(QIODevice::ReadWrite))
                return 1;
            const int n = teller.readAll().trimmed().toInt();
            teller.resize(0);
            teller.seek(0);
            teller.write(QByteArray::number(n + 1));
        }
        return 0;
    }
    if (a.size() == 3 && a.at(1) == QLatin1String("houd")) {
        BestandSlot slot(a.at(2));
        std::cout << (slot.vast() ? "vast" : "bezet") << std::endl;
        for (;;)
            ::pause();
    }
    return 2;
}
