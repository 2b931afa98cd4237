// A second program processing the orders of a company, for the tests with
// real processes: it opens the company folder, the company list's folder
// and the bookkeeping folder, runs as the tests' fixture does (cutoff
// 15-01-2027, invoice date 18-01-2027, link active) and, by its mode, waits
// to be killed:
//   binnen    inside the transaction of "Verwerken" per order, after the
//             first order (prints "halfway");
//   nacommit  after both collective kinds committed, before the transfer
//             (prints "committed");
//   nalum     in the transfer, after the bookkeeping commit, before the
//             outbox is cleared (prints "transferred");
//   samen     prints "ready", waits for a line (so that several start at
//             once), processes
//             both collective kinds and prints "verwerkt <orders>".
// With a user, the peer works as that user with the program's locks and
// without the link (its folder is then not read): the company and the list
// may be places on a database server.
//   invoicing_verwerkpeer <company folder> <list folder> <bookkeeping folder> <mode> [user]

#include "../peerstappen.h"

#include "invoicing/verwerking/lumoverboeking.h"
#include "invoicing/verwerking/verwerkloop.h"
#include "platform/db/db.h"
#include "platform/db/lockregistry.h"
#include "platform/db/registrylocks.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        const bool alsGebruiker = argc > 5;
        if (alsGebruiker) {
            // Before the connections open: a server names a lock's holder
            // by the name its connection was opened with.
            db::setConfiguredUserName(QString::fromLocal8Bit(argv[5]));
            sessie.setLockManager(&db::RegistryLockManager::instance());
        }
        db::Database bedrijf(&sessie, QStringLiteral("Bedrijf"));
        bedrijf.setPath(QString::fromLocal8Bit(argv[1]));
        bedrijf.open();
        db::Database bedrijven(&sessie, QStringLiteral("Bedrijven"));
        bedrijven.setPath(QString::fromLocal8Bit(argv[2]));
        bedrijven.open();
        db::Database lum(&sessie, QStringLiteral("Lum"));
        if (!alsGebruiker) {
            lum.setPath(QString::fromLocal8Bit(argv[3]));
            lum.open();
        }
        invoicing::VerwerkLoop loop(bedrijf, bedrijven, 1);
        loop.Selectie = {1, 999999, 1, 999999, QDate(2027, 1, 15), 3};
        loop.Instellingen.Faktuurdatum = QDate(2027, 1, 18);
        loop.Instellingen.VuilafvoerkostenPercentage = 2.75;
        loop.LumActief = !alsGebruiker;
        const char *modus = argv[4];
        if (std::strcmp(modus, "binnen") == 0) {
            loop.NaOrder = [](int) {
                Toon("halfway");
                Wacht();
            };
            loop.Verwerken(invoicing::FaktuurSoort::PerOrder);
        } else if (std::strcmp(modus, "nacommit") == 0) {
            loop.Verwerken(invoicing::FaktuurSoort::PerOrder);
            loop.Verwerken(invoicing::FaktuurSoort::PerArtikel);
            Toon("committed");
            Wacht();
        } else if (std::strcmp(modus, "nalum") == 0) {
            invoicing::OverboekenNaarLum(bedrijf, lum, [] {
                Toon("transferred");
                Wacht();
            });
        } else if (std::strcmp(modus, "samen") == 0) {
            Toon("ready");
            Wacht();
            const int n = loop.Verwerken(invoicing::FaktuurSoort::PerOrder) +
                          loop.Verwerken(invoicing::FaktuurSoort::PerArtikel);
            Toon(("verwerkt " + std::to_string(n)).c_str());
        } else {
            return 2;
        }
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
