// The customer grid's writes and moves, side by side with the same work on
// the sqlite3 C API, in one run:
//  - the copy "van artikelen" on 10,000 articles (klantgrid::KopieerVanArtikelen:
//    the customer's present rows read by a range, then one row per missing
//    article in one transaction) against one INSERT ... SELECT;
//  - the customer navigation over 10,000 customers whose numbers lie up to
//    10,000 apart (up to 99,990,000): "next" from every customer, one
//    keyed look-up each (klantgrid::VolgendeKlant), against the raw
//    "first number above n" query; and what trying n+1, n+2, ... would cost,
//    estimated from the raw time of one look-up times the numbers it tries.
// Best of five; the ratio engine/raw.
//
//   bench_prijsafspraken [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/catalogtables.h"
#include "catalogue/klantgrid/klantgridregels.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

using bench::best;
using bench::Raw;

constexpr int kArtikelen = 10000;
constexpr int kKlanten = 10000;
constexpr int kAfstand = 9999;  // between two customer numbers

int klantNummer(int i) { return 1 + i * kAfstand; }

void maakGegevens(db::Database &d)
{
    d.startTransaction();
    db::Table art(&d, QStringLiteral("art"));
    art.open();
    for (int i = 1; i <= kArtikelen; ++i) {
        art.append();
        art.fieldByName("Kode").setAsInteger(i);
        art.fieldByName("Omschrijving").setAsString(QStringLiteral("Artikel %1").arg(i));
        art.post();
    }
    db::Table deb(&d, QStringLiteral("debavl"));
    deb.open();
    for (int i = 0; i < kKlanten; ++i) {
        deb.append();
        deb.fieldByName("DebiteurNummer").setAsInteger(klantNummer(i));
        deb.fieldByName("DebiteurNaam").setAsString(QStringLiteral("Klant %1").arg(i));
        deb.post();
    }
    d.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    maakGegevens(d);
    Raw raw(map);

    // "van artikelen": each run copies for a customer of its own, so every
    // run inserts all 10,000 rows on both sides.
    db::Table rijen(&d, QStringLiteral("debkrtar"));
    rijen.open();
    db::Table artikelen(&d, QStringLiteral("art"));
    artikelen.setIndexFieldNames(QStringLiteral("Kode"));
    artikelen.open();
    int klant = 1;
    const double kopie = best([&] {
        klantgrid::KopieerVanArtikelen(rijen, artikelen, klant++, [](db::Table &t) {
            t.fieldByName("Prijs").setAsFloat(0);
            t.fieldByName("Korting").setAsFloat(0);
        });
    });
    int rawKlant = 1000001;
    sqlite3_stmt *ins = raw.prepare("INSERT INTO debkrtar (DebiteurNummer, ArtikelKode, Prijs, Korting) "
                                    "SELECT ?1, Kode, 0, 0 FROM art WHERE Kode NOT IN "
                                    "(SELECT ArtikelKode FROM debkrtar WHERE DebiteurNummer = ?1) ORDER BY Kode");
    const double kopieRaw = best([&] {
        sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(ins, 1, rawKlant++);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(ins);
    std::printf("van artikelen, %d articles:        engine %8.1f ms  raw %8.1f ms  ratio %.2f\n", kArtikelen, kopie,
                kopieRaw, kopie / kopieRaw);

    // Next customer from every customer.
    db::Table klanten(&d, QStringLiteral("debavl"));
    klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    klanten.open();
    long long som = 0;
    const double volgende = best([&] {
        for (int i = 0; i < kKlanten; ++i)
            som += klantgrid::VolgendeKlant(klanten, QString::number(klantNummer(i))).value_or(0);
    });
    sqlite3_stmt *st = raw.prepare("SELECT DebiteurNummer FROM debavl WHERE DebiteurNummer > ? "
                                   "ORDER BY DebiteurNummer LIMIT 1");
    const double volgendeRaw = best([&] {
        for (int i = 0; i < kKlanten; ++i) {
            sqlite3_bind_int(st, 1, klantNummer(i));
            if (sqlite3_step(st) == SQLITE_ROW)
                som += sqlite3_column_int(st, 0);
            sqlite3_reset(st);
        }
    });
    sqlite3_finalize(st);
    std::printf("next customer x %d (sparse):      engine %8.1f ms  raw %8.1f ms  ratio %.2f\n", kKlanten, volgende,
                volgendeRaw, volgende / volgendeRaw);
    // Trying n+1, n+2, ...: one exact look-up per number tried.
    sqlite3_stmt *een = raw.prepare("SELECT 1 FROM debavl WHERE DebiteurNummer = ?");
    const double probeer = best([&] {
        for (int n = 2; n < 2 + kAfstand; ++n) {
            sqlite3_bind_int(een, 1, n);
            sqlite3_step(een);
            sqlite3_reset(een);
        }
    });
    sqlite3_finalize(een);
    const double geschat = probeer * double(kKlanten - 1);
    std::printf("n+1, n+2, ... over the same steps: raw look-ups %lld, estimated %.0f ms (%.0fx the keyed walk)\n",
                (long long)(kKlanten - 1) * kAfstand, geschat, geschat / volgende);
    return som == 0 ? 1 : 0;
}
