// Another PC on the database server, as the program is on it: it chooses a
// company (working in it), or shuts a company as a table update does.
// One command a line, one answer a line:
//   user <name>                 the user others see
//   kies <nummer> <alias...>    chooses the company on the server the alias names
//   sluit <nummer> <alias...>   keeps the others out of that company
//   vrij                        lets them in again

#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/db/lockregistry.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

std::unique_ptr<THoofddatamodule> g_module;
std::unique_ptr<db::Session> g_sessie;
std::unique_ptr<db::Database> g_verbinding;
std::optional<bedrijfsgebruik::Slot> g_slot;

QString run(const QStringList &w)
{
    const QString cmd = w.value(0);
    const QString alias = w.mid(2).join(QLatin1Char(' '));
    if (cmd == QLatin1String("user")) {
        db::setConfiguredUserName(w.value(1));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("kies")) {
        auto a = std::make_unique<db::MemoryAliasConfig>();
        a->setPath(QStringLiteral("ZarnDatabase"), alias);
        g_module = std::make_unique<THoofddatamodule>(std::move(a));
        HoofdDataModule = g_module.get();
        HuidigBedrijfsNummer = w.value(1).toInt();
        try {
            g_module->ZetZarnDatabaseMap(core::companyPlace(alias, w.value(1)));
        } catch (const db::DbError &e) {
            return QStringLiteral("refused ") + e.message();
        }
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("sluit")) {
        g_sessie = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        g_verbinding = std::make_unique<db::Database>(g_sessie.get(), QStringLiteral("Slot"));
        g_verbinding->setPath(core::companyPlace(alias, w.value(1)));
        g_verbinding->open();
        g_slot.emplace(*g_verbinding, core::companySchema(w.value(1)));
        QStringList anderen;
        if (!g_slot->neem(&anderen))
            return QStringLiteral("refused ") + anderen.join(QStringLiteral(", "));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("vrij")) {
        g_slot.reset();
        return QStringLiteral("ok");
    }
    return QStringLiteral("error unknown command ") + cmd;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
            reply = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        std::cout << reply.replace(QLatin1Char('\r'), QLatin1String("\\r")).toStdString() << std::endl;
    }
    g_slot.reset();
    g_verbinding.reset();
    g_sessie.reset();
    HoofdDataModule = nullptr;
    g_module.reset();
    return 0;
}
