// Another workstation saving a recipe, for the test that a save cut off
// halfway stores nothing: opens the company folder, changes recipe 1 (its
// first line's ratio, a third line, the total and the text), and saves it
// as the window does. Right after the header was written, inside the save,
// it prints "saving" and waits for a line on standard input, so that the
// test can kill it there or let it finish ("ok").
// The company folder comes in RECEPTPEER_MAP.

#include "platform/db/db.h"
#include "recipes/recepten/receptregels.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString map = qEnvironmentVariable("RECEPTPEER_MAP");
    if (map.isEmpty())
        return 2;
    try {
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        db::Database zarn(&session, QStringLiteral("ZarnDatabase"));
        zarn.setPath(map);
        zarn.open();
        db::Table kop(&zarn, QStringLiteral("rec"));
        kop.setIndexFieldNames(QStringLiteral("ArtikelKode"));
        db::DataSource bron(&kop);
        db::Table regels(&zarn, QStringLiteral("recign"));
        regels.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
        regels.setCachedUpdates(true);
        regels.setMasterSource(&bron);
        regels.setMasterFields(QStringLiteral("ArtikelKode"));
        kop.open();
        regels.open();
        std::printf("ready\n");
        std::fflush(stdout);
        std::string regel;
        std::getline(std::cin, regel);

        kop.locate(QStringLiteral("ArtikelKode"), 1);
        kop.edit();
        regels.locate(QStringLiteral("VolgNr"), 1);
        regels.edit();
        regels.fieldByName(QStringLiteral("Verhouding")).setAsFloat(99);
        regels.post();
        regels.insert();
        regels.fieldByName(QStringLiteral("VolgNr")).setAsInteger(3);
        regels.fieldByName(QStringLiteral("GrondstofKode")).setAsString(QStringLiteral("ZOUT"));
        regels.post();
        kop.afterPost = [](db::Dataset &) {
            std::printf("saving\n");
            std::fflush(stdout);
            std::string verder;
            std::getline(std::cin, verder);
        };
        recepten::SlaOp(zarn, kop, regels, {QStringLiteral("ArtikelKode"), 1, 109, QStringLiteral("nieuw")});
        std::printf("ok\n");
        std::fflush(stdout);
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
