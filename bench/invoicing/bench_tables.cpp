// The table statistics over a year of order lines (750,000, one in eleven
// on a sales table, a few credit and text lines, hours for every table and
// day) beside the raw sqlite3 read and grouping of the same lines; and the
// customer check of 10,000 customers against as many bookkeeping customers
// (1 in 20 with another town, 1 in 20 missing), without and with updating.
// Prints milliseconds and the ratio of the statistics to the raw grouping.
//   bench_tables [lines]

#include "bestof.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/invoicetables.h"
#include "invoicing/klantcontrole/klantcontroleregels.h"
#include "invoicing/tafelstatistiek/tafelstatistiekregels.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// MaakKlanten writes this many customers to debavl but leaves out every twentieth in Debprs, so
// 10,000 stand against 9,500.
constexpr int kKlanten = 10000;
constexpr int kTafels = 20;
// Day offsets 0 to 364 stay within 2026, the year that RawGroepering and main select.
const QDate Begin(2026, 1, 1);

void MaakRegels(const QString &map, int regels)
{
    bench::Raw raw(map);
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, BRCKode, Aantal, "
                                  "Prijs, AfleverDatum, TafelNr, Status) VALUES (?, ?, 10, ?, ?, ?, 1.25, ?, ?, 2)");
    for (int i = 0; i < regels; ++i) {
        // Consecutive lines get consecutive days, so the ten lines of one order have different
        // delivery dates.
        const QByteArray datum = Begin.addDays(i % 365).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(r, 1, i / 10 + 1);
        sqlite3_bind_int(r, 2, i % 10 + 1);
        // The divisors 37, 53 and 11 share no factor, so text, credit and table lines also occur
        // in combination. Text lines are left out by the query in RawGroepering, and credit lines
        // count negative there.
        sqlite3_bind_text(r, 3, i % 37 == 0 ? "T" : "N", -1, SQLITE_STATIC);
        sqlite3_bind_text(r, 4, i % 53 == 0 ? "C" : "B", -1, SQLITE_STATIC);
        sqlite3_bind_double(r, 5, 1 + i % 4);
        sqlite3_bind_text(r, 6, datum.constData(), -1, SQLITE_TRANSIENT);
        // Evaluated left to right as (i / 11) % 20 + 1: i = 11 gives table 2, i = 220 gives table
        // 1 again.
        if (i % 11 == 0)
            sqlite3_bind_int(r, 7, i / 11 % kTafels + 1);
        else
            sqlite3_bind_null(r, 7);
        // The else branch above has to bind NULL explicitly, since sqlite3_reset keeps old
        // bindings and the last table number would carry over to the next ten lines.
        sqlite3_step(r);
        sqlite3_reset(r);
    }
    sqlite3_finalize(r);
    sqlite3_stmt *u = raw.prepare("INSERT INTO Uren (Datum, TafelNr, Beheerder, Uren) VALUES (?, ?, 'Jan', 6.5)");
    // 365 days times 20 tables gives 7,300 rows, however many order lines are asked for.
    for (int d = 0; d < 365; ++d)
        for (int t = 1; t <= kTafels; ++t) {
            const QByteArray datum = Begin.addDays(d).toString(Qt::ISODate).toLatin1();
            sqlite3_bind_text(u, 1, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(u, 2, t);
            sqlite3_step(u);
            sqlite3_reset(u);
        }
    sqlite3_finalize(u);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The same lines read and grouped by the sqlite3 C API, every row stepped.
int RawGroepering(const QString &map)
{
    bench::Raw raw(map);
    // COALESCE gathers the lines without a table under 0. The IS NULL test keeps lines without a
    // Type, for which NULL <> 'T' would not be true. The default 750,000 lines give 365 groups for
    // table 0 and 1,460 for the other tables, since day and table repeat together every 1,460
    // table lines.
    sqlite3_stmt *q = raw.prepare(
        "SELECT COALESCE(TafelNr, 0), AfleverDatum,"
        " SUM(CASE WHEN BRCKode = 'C' THEN -Aantal ELSE Aantal END),"
        " SUM(CASE WHEN BRCKode = 'C' THEN -1.0 ELSE 1.0 END * Prijs * Aantal)"
        " FROM ordrg WHERE AfleverDatum >= ? AND AfleverDatum <= ? AND (Type IS NULL OR Type <> 'T')"
        " GROUP BY COALESCE(TafelNr, 0), AfleverDatum ORDER BY 1, 2");
    sqlite3_bind_text(q, 1, "2026-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 2, "2026-12-31", -1, SQLITE_STATIC);
    return bench::StapGroepen(q, 3);
}

void MaakKlanten(const QString &zarnMap, const QString &lumMap)
{
    // Two folders mean two connections, each with its own transaction and commit.
    bench::Raw zarn(zarnMap);
    bench::Raw lum(lumMap);
    sqlite3_exec(zarn.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(lum.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *k = zarn.prepare("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, Zoekveld1, Zoekveld2, "
                                   "DebiteurStraatnaam, DebiteurHuisnummer, DebiteurPostcode, DebiteurWoonplaats, "
                                   "AfleverTelefoon) VALUES (?, ?, ?, ?, 'Dorpsstraat', '12', '3511 AA', 'Utrecht', "
                                   "'030-1234567')");
    // The same address as in debavl but written differently: street and number in one field, the
    // postcode in small letters and, below, the town in capitals.
    sqlite3_stmt *l = lum.prepare("INSERT INTO Debprs (DebiteurNummer, Naam1, Adres1, PostKode, Woonplaats) "
                                  "VALUES (?, 'Klant', 'Dorpsstraat 12', '3511 aa', ?)");
    for (int n = 1; n <= kKlanten; ++n) {
        const QByteArray naam = "Klant " + QByteArray::number(n);
        const QByteArray zoek = QByteArray::number(n);
        sqlite3_bind_int(k, 1, n);
        sqlite3_bind_text(k, 2, naam.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(k, 3, zoek.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(k, 4, zoek.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(k);
        sqlite3_reset(k);
        // Skips only the bookkeeping row, as the debavl row is already stored: customers 20, 40
        // and so on, 500 in all, are the missing ones.
        if (n % 20 == 0)
            continue;
        sqlite3_bind_int(l, 1, n);
        // Customers 10, 30, 50 and so on get the other town, also 500, and never coincide with the
        // missing ones.
        sqlite3_bind_text(l, 2, n % 20 == 10 ? "Zeist" : "UTRECHT", -1, SQLITE_STATIC);
        sqlite3_step(l);
        sqlite3_reset(l);
    }
    sqlite3_finalize(k);
    sqlite3_finalize(l);
    sqlite3_exec(zarn.h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(lum.h, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int regels = argc > 1 ? std::atoi(argv[1]) : 750000;
    QTemporaryDir tmp;
    const QString zarnMap = tmp.filePath(QStringLiteral("zarn"));
    const QString lumMap = tmp.filePath(QStringLiteral("lum"));
    // The folders must exist first: SQLite creates a database file but not the directory around
    // it.
    QDir().mkpath(zarnMap);
    QDir().mkpath(lumMap);
    // Declared before both databases, which hold its address, so it is destroyed after them.
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database zarn(&sessie, QStringLiteral("ZarnDatabase"));
    zarn.setPath(zarnMap);
    zarn.open();
    db::Database lum(&sessie, QStringLiteral("LumDatabase"));
    lum.setPath(lumMap);
    lum.open();
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    // The tables must exist before the raw inserts below: ordrg, Uren and debavl in the first
    // folder, Debprs in the second.
    core::createMissingTables(zarn, c, core::TableFolder::Company);
    core::createMissingTables(lum, c, core::TableFolder::Bookkeeping);
    MaakRegels(zarnMap, regels);
    MaakKlanten(zarnMap, lumMap);

    int rijen = 0;
    int raw = 0;
    // The same year is written as text in RawGroepering; change both together or the ratio
    // compares different work.
    const tafelstatistiek::Selectie jaar{QDate(2026, 1, 1), QDate(2026, 12, 31), 0, 99};
    // t[0] is the engine and t[1] the raw grouping, in list order.
    const std::vector<double> t = bench::bestInTurns({
        [&] { rijen = int(tafelstatistiek::MaakTafelStatistiek(zarn, jaar).size()); },
        [&] { raw = RawGroepering(zarnMap); },
    });
    std::printf("table statistics over %d lines: %.1f ms (%d rows), raw grouping %.1f ms (%d groups), ratio %.2f\n",
                regels, t[0], rijen, t[1], raw, t[0] / t[1]);

    db::Table debavl(&zarn, QStringLiteral("debavl.DB"));
    db::Table debprs(&lum, QStringLiteral("Debprs.DB"));
    int lijst = 0;
    // Runs without updating, so repeats meet the same data. It has to come before the updating
    // check, which changes what is compared.
    const double controle = bench::best([&] {
        lijst = int(klantcontrole::ControleerKlanten(debavl, debprs, false).Lijst.size());
    });
    // Timed once instead of taking the best of several, because a second updating check would
    // start from rows already changed.
    QElapsedTimer bijwerken;
    bijwerken.start();
    const klantcontrole::Uitkomst u = klantcontrole::ControleerKlanten(debavl, debprs, true);
    const double bijgewerkt = bijwerken.nsecsElapsed() / 1e6;
    // The number written is derived: the customers listed less those reported as not updated.
    std::printf("customer check of %d customers: %.1f ms (%d listed); with updating %.1f ms (%d written)\n",
                kKlanten, controle, lijst, bijgewerkt, int(u.Lijst.size() - u.NietBijgewerkt.size()));
    return 0;
}
