// Test helper: makes one new company as the company window does, so that a
// test can kill it at any point.
//   bedrijfsmap_helper <template> <company folder> <list folder> <nummer> <pause ms>
// The company list is table "lijst" (key Nummer) of the list folder's
// database. Says "begonnen" when the making starts; the pause, after every
// copied file and before the record is saved, stretches each step so that
// kills land inside it. Exit 0 when the company was made.
// A template on a database server ("postgresql:...") makes the company's
// schema instead (the company folder argument is its name), in the list's
// table "bdrksn" of that server.

#include "core/bedrijven/bedrijfsmap.h"
#include "core/bedrijven/bedrijfsschema.h"

#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QThread>

#include <iostream>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    const QString sjabloon = a.at(1), map = a.at(2);
    const int nummer = a.at(4).toInt();
    const unsigned long pauze = a.at(5).toULong();
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Lijst"));
    d.setPath(a.at(3));
    d.open();
    const bool server = db::isServerLocation(sjabloon);
    db::Table lijst(&d, server ? QStringLiteral("bdrksn") : QStringLiteral("lijst"));
    lijst.open();
    const auto inLijst = [&] { return lijst.lookup(QStringLiteral("Nummer"), nummer, QStringLiteral("Nummer")).isValid(); };
    std::cout << "begonnen" << std::endl;
    const auto bewaar = [&] {
        QThread::msleep(pauze * 5);
        lijst.append();
        lijst.fieldByName(QStringLiteral("Nummer")).setAsInteger(nummer);
        lijst.post();
    };
    if (server) {
        if (inLijst())
            return 1;
        const auto r = bedrijfsschema::MaakBedrijfsSchema(d, sjabloon, map, [pauze] { QThread::msleep(pauze); }, bewaar);
        return r == bedrijfsmap::Aanmaak::Gelukt ? 0 : 1;
    }
    if (inLijst() || !bedrijfsmap::MapVrij(map, inLijst))
        return 1;
    const auto r = bedrijfsmap::MaakBedrijfsMap(sjabloon, map, [pauze] { QThread::msleep(pauze); }, bewaar);
    return r == bedrijfsmap::Aanmaak::Gelukt ? 0 : 1;
}
