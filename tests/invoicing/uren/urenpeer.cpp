// A second program saving hours, for the test that a save killed halfway
// leaves the date as it was. Opens the folder, prints "ready", then saves
// tables 1 to 5 for 1-4-2026 (4 hours each); after the second row is
// written it prints "halfway" and waits, the transaction open, to be killed.
//   invoicing_urenpeer <folder>

#include "invoicing/uren/urenregels.h"
#include "platform/db/db.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    try {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database zarn(&sessie, QStringLiteral("ZarnDatabase"));
        zarn.setPath(QString::fromLocal8Bit(argv[1]));
        zarn.open();
        db::Table uren(&zarn, QStringLiteral("Uren.DB"));
        int posts = 0;
        uren.afterPost = [&](db::Dataset &) {
            if (++posts == 2) {
                std::printf("halfway\n");
                std::fflush(stdout);
                std::string regel;
                std::getline(std::cin, regel);
            }
        };
        std::printf("ready\n");
        std::fflush(stdout);
        QList<uren::Regel> regels;
        for (int t = 1; t <= 5; ++t)
            regels << uren::Regel{QString::number(t), QStringLiteral("Peer"), QStringLiteral("4")};
        uren::SlaOp(uren, QDate(2026, 4, 1), regels, {1, 2, 3});
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
