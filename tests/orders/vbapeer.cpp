// Another program on a company folder for the auction tests with real
// processes.
//   orders_vbapeer lees <folder> <file>
//       reads the file into VBAFact and prints "records <n> piek <kB>": the
//       line items written and the program's peak memory.

#include "orders/veiling/vbalezer.h"
#include "platform/db/db.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>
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
        return 2;
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
}
