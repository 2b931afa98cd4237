// A second user of the company list for the order-number tests: opens the
// folder, waits for a line on standard input (so that several start at the
// same moment), reserves the given count of order numbers for a company and
// prints each number on a line of its own. The company's folder holds its
// orders, whose numbers a reservation passes over.
//   orders_nummerpeer <folder> <company> <count> <company folder>

#include "orders/ordernummers.h"
#include "platform/db/db.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    try {
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        db::Database bedrijven(&session, QStringLiteral("ZarnBedrijfDatabase"));
        bedrijven.setPath(QString::fromLocal8Bit(argv[1]));
        bedrijven.open();
        db::Database zarn(&session, QStringLiteral("ZarnDatabase"));
        zarn.setPath(QString::fromLocal8Bit(argv[4]));
        zarn.open();
        const int bedrijf = std::atoi(argv[2]);
        const int aantal = std::atoi(argv[3]);
        std::printf("ready\n");
        std::fflush(stdout);
        std::string regel;
        std::getline(std::cin, regel);
        for (int i = 0; i < aantal; ++i)
            std::printf("%d\n", orders::ReserveerOrderNummer(bedrijven, bedrijf, zarn));
        std::fflush(stdout);
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
