// Opening a maintenance window over a large table against opening the table
// alone, in one run: the company-constants window over 100,000 companies.
// The window must read only what it shows, so its opening may not grow with
// the table; the same window over 10 companies is measured as well.
// Times are the best of five runs; the ratios are printed.
//
//   bench_core [folder]      (default: a temporary folder)

#include "bestof.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::best;

// A program root with a company list of n companies.
void maakLijst(const QString &root, int n)
{
    const QString data = core::dataFolder(root);
    QDir().mkpath(core::templateFolder(root));
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Lijst"));
    d.setPath(data);
    d.open();
    core::TableCatalog catalog;
    core::registerCoreTables(catalog);
    core::createMissingTables(d, catalog, core::TableFolder::CompanyList);
    db::Table t(&d, QStringLiteral("bdrksn"));
    t.open();
    d.startTransaction();
    for (int i = 1; i <= n; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Nummer")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij %1").arg(i));
        t.fieldByName(QStringLiteral("Woonplaats")).setAsString(QStringLiteral("Plaats %1").arg(i % 500));
        t.post();
    }
    d.commit();
}

struct Meting {
    double tabel;
    double venster;
};

Meting meet(const QString &root, int huidig)
{
    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    aliases->setPath(QStringLiteral("ZarnDatabase"), core::templateFolder(root));
    aliases->setPath(QStringLiteral("ZarnBedrijven"), core::dataFolder(root));
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    HuidigBedrijfsNummer = huidig;
    db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
    Meting m;
    // What the window does to the table, without the window.
    m.tabel = best([&] {
        t.open();
        t.refresh();
        t.locate(QStringLiteral("Nummer"), huidig);
        (void)t.fieldByName(QStringLiteral("Naam")).asString();
        t.close();
    });
    m.venster = best([&] {
        auto *w = new TOnderhoudBedrijfsKonstantenForm;
        w->show();
        QApplication::processEvents();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    delete HoofdDataModule;
    HoofdDataModule = nullptr;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString groot = QDir(base).filePath(QStringLiteral("groot"));
    const QString klein = QDir(base).filePath(QStringLiteral("klein"));
    maakLijst(groot, 100000);
    maakLijst(klein, 10);

    const Meting g = meet(groot, 50000);
    const Meting k = meet(klein, 5);
    std::printf("company window, best of 5 (ms)\n");
    std::printf("  100,000 companies: table open %.2f, window open %.2f, ratio %.2f\n", g.tabel, g.venster,
                g.venster / g.tabel);
    std::printf("       10 companies: table open %.2f, window open %.2f, ratio %.2f\n", k.tabel, k.venster,
                k.venster / k.tabel);
    std::printf("  window over 100,000 / window over 10: %.2f\n", g.venster / k.venster);
    return 0;
}
