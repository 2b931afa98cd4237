// Another program on a company folder for the auction tests with real
// processes.
//   orders_vbapeer lees <folder> <file>
//       reads the file into VBAFact and prints "records <n> piek <kB>": the
//       line items written and the program's peak memory.
//   orders_vbapeer verwerk <folder> <list folder> <company> <invoice date yyyy-mm-dd>
//       makes the orders of the coded line items of VBAFact, prints
//       "verwerkt <n>" (the orders written) once they are committed, or
//       "nogmaals" when the invoice was processed before (nothing is written
//       then: the question is answered No), and waits for a line on
//       standard input.

#include "orders/veiling/vbalezer.h"
#include "orders/veiling/vbaverwerking.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDate>

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

long PiekKilobytes()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const std::string opdracht = argv[1];
    try {
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        db::Database zarn(&session, QStringLiteral("ZarnDatabase"));
        zarn.setPath(QString::fromLocal8Bit(argv[2]));
        zarn.open();
        if (opdracht == "lees") {
            vba::TVBAInlezer inlezer(zarn);
            const vba::Uitkomst u = inlezer.LeesIn(QString::fromLocal8Bit(argv[3]));
            if (u.soort != vba::Uitkomst::Ingelezen) {
                std::printf("fout %s\n", qPrintable(u.melding));
                return 1;
            }
            std::printf("records %d piek %ld\n", u.records, PiekKilobytes());
            return 0;
        }
        if (opdracht == "verwerk" && argc >= 6) {
            db::Database bedrijven(&session, QStringLiteral("ZarnBedrijfDatabase"));
            bedrijven.setPath(QString::fromLocal8Bit(argv[3]));
            bedrijven.open();
            vbaverwerking::VBAVerwerking v(zarn, bedrijven, std::atoi(argv[4]));
            const QList<int> nummers = v.MaakOrders(QDate::fromString(QString::fromLatin1(argv[5]), Qt::ISODate));
            if (v.NietNogmaals())
                std::printf("nogmaals\n");
            else
                std::printf("verwerkt %d\n", int(nummers.size()));
            std::fflush(stdout);
            std::string regel;
            std::getline(std::cin, regel);
            return 0;
        }
        return 2;
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
}
