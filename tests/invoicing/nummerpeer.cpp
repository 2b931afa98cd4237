// A second user drawing invoice numbers, for the tests with real processes.
// Opens the company folder and the company list's folder, prints "ready",
// and then, by its mode:
//   trek <n>   waits for a line on standard input (so that several start at
//              the same moment), then draws n numbers, each in a transaction
//              of its own that also writes the invoice's register row,
//              follows with the company list after each commit and prints
//              each number on a line of its own;
//   houd       draws one number in a transaction, writes its register row,
//              prints the number and waits, the transaction still open, to
//              be killed;
//   nacommit   draws and commits one number, prints it and waits to be
//              killed before the company list follows;
//   afdruk [user]  prints the per-order invoices, printing "halfway" after
//              the first order and waiting there to be killed;
//   drukaf <user>  waits for a line, prints the per-order invoices, empties
//              the work table as the invoicing window does and prints
//              "gedrukt <rows>".
// With a user, the peer's tables are locked and opened exclusively as in
// the program, under that user's name. The folders may be places on a
// database server.
//   invoicing_nummerpeer <company folder> <list folder> <company> <mode> [n | user]

#include "peerstappen.h"

#include "invoicing/faktuurloop.h"
#include "invoicing/faktuurnummers.h"
#include "platform/db/db.h"
#include "platform/db/lockregistry.h"
#include "platform/db/registrylocks.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

int TrekMetFaktuur(db::Database &bedrijf, invoicing::FaktuurNummers &nummers)
{
    const int nummer = nummers.NieuwFaktuurNummer();
    bedrijf.execSql(QStringLiteral("INSERT INTO ftrrgr (FaktuurNummer) VALUES (?)"), {nummer});
    return nummer;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        // Named before the connections open: a server tells others the
        // holder of a lock by the name the connection was opened with.
        if (argc > 5 && (std::strcmp(argv[4], "afdruk") == 0 || std::strcmp(argv[4], "drukaf") == 0)) {
            db::setConfiguredUserName(QString::fromLocal8Bit(argv[5]));
            sessie.setLockManager(&db::RegistryLockManager::instance());
        }
        db::Database bedrijf(&sessie, QStringLiteral("ZarnDatabase"));
        bedrijf.setPath(QString::fromLocal8Bit(argv[1]));
        bedrijf.open();
        db::Database bedrijven(&sessie, QStringLiteral("ZarnBedrijfDatabase"));
        bedrijven.setPath(QString::fromLocal8Bit(argv[2]));
        bedrijven.open();
        invoicing::FaktuurNummers nummers(bedrijf, bedrijven, std::atoi(argv[3]));
        const char *modus = argv[4];
        Toon("ready");
        if (std::strcmp(modus, "trek") == 0) {
            const int aantal = argc > 5 ? std::atoi(argv[5]) : 1;
            Wacht();
            for (int i = 0; i < aantal; ++i) {
                bedrijf.startTransaction();
                const int nummer = TrekMetFaktuur(bedrijf, nummers);
                bedrijf.commit();
                nummers.VolgBedrijfsKonstanten();
                std::printf("%d\n", nummer);
            }
            std::fflush(stdout);
        } else if (std::strcmp(modus, "houd") == 0) {
            bedrijf.startTransaction();
            Toon(std::to_string(TrekMetFaktuur(bedrijf, nummers)).c_str());
            Wacht();
        } else if (std::strcmp(modus, "nacommit") == 0) {
            bedrijf.startTransaction();
            const int nummer = TrekMetFaktuur(bedrijf, nummers);
            bedrijf.commit();
            Toon(std::to_string(nummer).c_str());
            Wacht();
        } else if (std::strcmp(modus, "afdruk") == 0) {
            invoicing::FaktuurLoop loop(bedrijf, bedrijven, std::atoi(argv[3]));
            loop.Selectie.TotEnMet = QDate(9999, 12, 31);
            loop.NaOrder = [](int) {
                Toon("halfway");
                Wacht();
            };
            loop.Afdrukken(invoicing::FaktuurSoort::PerOrder);
        } else if (std::strcmp(modus, "drukaf") == 0) {
            invoicing::FaktuurLoop loop(bedrijf, bedrijven, std::atoi(argv[3]));
            loop.Selectie.TotEnMet = QDate(9999, 12, 31);
            Wacht();
            const int rijen = loop.Afdrukken(invoicing::FaktuurSoort::PerOrder);
            loop.LeegWerkTabel();
            Toon(("gedrukt " + std::to_string(rijen)).c_str());
        } else {
            return 2;
        }
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
