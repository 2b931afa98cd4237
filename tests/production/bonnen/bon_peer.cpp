// Another workstation on a company folder, for the status step's tests: it
// holds an order line, or runs the step itself and stops halfway an order
// (to be killed there). One command a line, one answer a line.

#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "production/bonnen/bonstatus.h"

#include <QStringList>

#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

std::unique_ptr<db::Session> g_session;
std::unique_ptr<db::Database> g_db;
std::unique_ptr<db::Table> g_regel;

QString run(const QStringList &w)
{
    const QString cmd = w.value(0);
    if (cmd == QLatin1String("user")) {   // user <name>
        db::setConfiguredUserName(w.value(1));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("db")) {   // db <folder>
        g_session = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        g_session->setLockManager(&db::RegistryLockManager::instance());
        g_db = std::make_unique<db::Database>(g_session.get(), QStringLiteral("Peer"));
        g_db->setPath(w.value(1));
        g_db->open();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("holdline")) {   // holdline <order> <line> <article>: in edit until killed
        g_regel = std::make_unique<db::Table>(g_db.get(), QStringLiteral("ordrg"));
        g_regel->open();
        if (!g_regel->findKey({w.value(1).toInt(), w.value(2).toInt(), w.value(3).toInt()}))
            return QStringLiteral("error not found");
        g_regel->edit();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("step")) {   // step <o1,o2,...> <halt order> <halt after lines>
        QList<int> orders;
        for (const QString &o : w.value(1).split(QLatin1Char(',')))
            orders << o.toInt();
        const int haltOrder = w.value(2).toInt();
        const int haltLines = w.value(3).toInt();
        const int moved = bonnen::ZetStatusNaBonAfdruk(*g_db, orders, [&](int order, int lines) {
            if (order == haltOrder && lines == haltLines) {
                std::cout << "halfway" << std::endl;
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            }
        });
        return QStringLiteral("ok %1").arg(moved);
    }
    return QStringLiteral("error unknown command");
}

} // namespace

int main()
{
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        QString reply;
        try {
            reply = run(w);
        } catch (const std::exception &e) {
            reply = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        std::cout << reply.toStdString() << std::endl;
    }
    g_regel.reset();
    g_db.reset();
    g_session.reset();
    return 0;
}
