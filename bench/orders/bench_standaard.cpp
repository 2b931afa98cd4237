// The standard-order grid's copy and read, side by side with the same work
// on the sqlite3 C API, in one run:
//  - the copy "van artikelen" on 10,000 articles into stdbst (the customer's
//    present rows read by a range, then one row per missing article with only
//    its key, in one transaction) against one INSERT ... SELECT;
//  - the grid's rows of one customer, read by a range on the key as the
//    window narrows its view (50 rows of 2,000 customers' 100,000), for 1,000
//    customers, against the raw keyed SELECT; and what reading the whole
//    table to find them would cost, from one raw scan.
// Best of five; the ratio engine/raw.
//
//   bench_standaard [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/klantgrid/klantgridregels.h"
#include "orders/ordertables.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::best;
using bench::Raw;

constexpr int kArtikelen = 10000;
constexpr int kKlanten = 2000;
constexpr int kPerKlant = 50;
constexpr int kGelezen = 1000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    {
        core::TableCatalog catalogus;
        orders::registerOrderTables(catalogus);
        core::createMissingTables(d, catalogus, core::TableFolder::Company);
    }
    d.startTransaction();
    bench::vul(d, QStringLiteral("art"), kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsInteger(i);
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Artikel %1").arg(i));
    });
    bench::vul(d, QStringLiteral("stdbst"), kKlanten * kPerKlant, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(1 + (i - 1) / kPerKlant);
        t.fieldByName("ArtikelKode").setAsInteger(1 + ((i - 1) % kPerKlant) * 7);
        t.fieldByName("StandaardAantalMaandag").setAsFloat(i % 13);
    });
    d.commit();
    Raw raw(map);

    // "van artikelen": each run for a customer of its own, so that every run
    // inserts all 10,000 rows on both sides.
    db::Table rijen(&d, QStringLiteral("stdbst"));
    rijen.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
    rijen.open();
    db::Table artikelen(&d, QStringLiteral("art"));
    artikelen.setIndexFieldNames(QStringLiteral("Kode"));
    artikelen.open();
    int klant = 100001;
    const double kopie = best([&] { klantgrid::KopieerVanArtikelen(rijen, artikelen, klant++); });
    int rawKlant = 200001;
    sqlite3_stmt *ins = raw.prepare("INSERT INTO stdbst (DebiteurNummer, ArtikelKode) "
                                    "SELECT ?1, Kode FROM art WHERE Kode NOT IN "
                                    "(SELECT ArtikelKode FROM stdbst WHERE DebiteurNummer = ?1) ORDER BY Kode");
    const double kopieRaw = best([&] {
        sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(ins, 1, rawKlant++);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(ins);
    std::printf("van artikelen, %d articles:          engine %8.1f ms  raw %8.1f ms  ratio %.2f\n", kArtikelen,
                kopie, kopieRaw, kopie / kopieRaw);

    // One customer's rows as the grid reads them: the range, then every row
    // with every field.
    long long som = 0;
    db::Table grid(&d, QStringLiteral("stdbst"));
    grid.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
    grid.open();
    const double lees = best([&] {
        for (int k = 1; k <= kGelezen; ++k) {
            grid.setRange({k}, {k});
            for (grid.first(); !grid.eof(); grid.next())
                som += grid.field(1).asInteger() + int(grid.field(3).asFloat());
        }
    });
    sqlite3_stmt *st = raw.prepare("SELECT * FROM stdbst WHERE DebiteurNummer = ? ORDER BY DebiteurNummer, ArtikelKode");
    const double leesRaw = best([&] {
        for (int k = 1; k <= kGelezen; ++k) {
            sqlite3_bind_int(st, 1, k);
            while (sqlite3_step(st) == SQLITE_ROW)
                som += sqlite3_column_int(st, 1) + int(sqlite3_column_double(st, 3));
            sqlite3_reset(st);
        }
    });
    sqlite3_finalize(st);
    std::printf("one customer's %d rows x %d (range): engine %8.1f ms  raw %8.1f ms  ratio %.2f\n", kPerKlant,
                kGelezen, lees, leesRaw, lees / leesRaw);
    sqlite3_stmt *alles = raw.prepare("SELECT * FROM stdbst");
    const double scan = best([&] {
        while (sqlite3_step(alles) == SQLITE_ROW)
            som += sqlite3_column_int(alles, 0) == 1 ? 1 : 0;
        sqlite3_reset(alles);
    });
    sqlite3_finalize(alles);
    std::printf("the whole table per customer instead:   raw scan %.1f ms, x %d = %.0f ms (%.0fx the range)\n", scan,
                kGelezen, scan * kGelezen, scan * kGelezen / lees);
    return som == 0 ? 1 : 0;
}
