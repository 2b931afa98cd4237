// A second user for the multi-process tests: reads one command per line on
// standard input, answers one line on standard output ("ok", "refused
// <message>", "error <message>"), and keeps its locks until it is told to
// quit or is killed.

#include "platform/db/lockregistry.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>

namespace {

std::shared_ptr<db::LockRegistry> g_registry;
const std::uint64_t g_holder = db::LockRegistry::newHolderId();

QString oneLine(QString s) { return s.replace(QLatin1Char('\r'), QLatin1String("\\r")); }

QString run(const QStringList &w)
{
    const QString cmd = w.value(0);
    if (cmd == QLatin1String("user")) {
        db::setConfiguredUserName(w.mid(1).join(QLatin1Char(' ')));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("registry")) {
        g_registry = db::LockRegistry::forFolder(w.value(1));
        return QStringLiteral("ok");
    }
    if (!g_registry)
        return QStringLiteral("error no registry");
    db::LockHolder who;
    if (cmd == QLatin1String("lock")) {
        if (g_registry->lockRecord(w.value(1), w.value(2), g_holder, &who))
            return QStringLiteral("ok");
        return QStringLiteral("refused ") + oneLine(db::LockRegistry::recordLockedMessage(w.value(1), who.user));
    }
    if (cmd == QLatin1String("unlock")) {
        g_registry->unlockRecord(w.value(1), w.value(2), g_holder);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("open")) {
        if (g_registry->openTable(w.value(1), w.value(2) == QLatin1String("excl"), g_holder, &who))
            return QStringLiteral("ok");
        return QStringLiteral("refused ") + oneLine(db::LockRegistry::tableBusyMessage(w.value(1), who.user));
    }
    if (cmd == QLatin1String("close")) {
        g_registry->closeTable(w.value(1), g_holder);
        return QStringLiteral("ok");
    }
    return QStringLiteral("error unknown command ") + cmd;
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
        if (w[0] == QLatin1String("quit")) {
            std::cout << "ok" << std::endl;
            break;
        }
        QString reply;
        try {
            reply = run(w);
        } catch (const std::exception &e) {
            reply = QStringLiteral("error ") + oneLine(QString::fromUtf8(e.what()));
        }
        std::cout << reply.toStdString() << std::endl;
    }
    g_registry.reset();
    return 0;
}
