// Delivery notes for a busy day: 300 orders of 300 customers, 5,000 lines.
// The selection of the notes, the walk over each order's lines as the note
// reads them and the status step run through the program's rules and as the
// same statements on the sqlite3 C API, in turns, best of five (the orders
// put back at 1 before each run); the ratio program / raw is printed. Then
// the 300 notes are printed to PDF and moved, with pages per second.
//
//   bench_bonnen [folder]      (default: a temporary folder)

#include "catalogusmap.h"
#include "rawsqlite.h"

#include "orders/ordertables.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "production/bonnen/afleverbon.h"
#include "production/bonnen/bonrijen.h"
#include "production/bonnen/bonselectie.h"
#include "production/bonnen/bonstatus.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// With 5,000 lines dealt out in turn over 300 orders, orders 1 to 200 get 17 lines and orders 201
// to 300 get 16.
constexpr int kOrders = 300;
constexpr int kRegels = 5000;
// The raw selection binds this same day as the literal "2026-12-17", so the two have to change
// together or the raw side finds no orders.
const QDate kDag(2026, 12, 17);

// Creates the order tables and fills them through the program's own table layer. The database
// lives inside the local m and is gone on return, before main opens the folder for the
// measurement.
void MaakMap(const QString &map)
{
    bench::CatalogusMap m(map);
    core::TableCatalog catalogus;
    orders::registerOrderTables(catalogus);
    core::createMissingTables(m.database, catalogus, core::TableFolder::Company);
    db::Database &d = m.database;
    // One transaction around all the inserts, so that filling the folder costs one commit and not
    // thousands.
    d.startTransaction();
    bench::vul(d, QStringLiteral("rts"), 10, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Route %1").arg(i));
    });
    bench::vul(d, QStringLiteral("ordhg"), kOrders, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(i);
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(i);
        t.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(kDag);
        t.fieldByName(QStringLiteral("Status")).setAsInteger(1);
        // Every fifth order gets "0" and the others "1". The status step sends them different
        // ways: order 5 goes to status 3 and order 6 to status 2.
        t.fieldByName(QStringLiteral("FaktuurKode")).setAsString(i % 5 ? QStringLiteral("1") : QStringLiteral("0"));
        t.fieldByName(QStringLiteral("KortingKeuze")).setAsString(QStringLiteral("J"));
        t.fieldByName(QStringLiteral("PrijsOpABKeuze")).setAsString(QStringLiteral("J"));
        // Gives codes 1 to 10, the same range as the routes filled above, so the join on the route
        // finds a description: order 9 has route 10, order 10 has route 1.
        t.fieldByName(QStringLiteral("RouteKode")).setAsInteger(i % 10 + 1);
        t.fieldByName(QStringLiteral("ZarnDebiteurNaam")).setAsString(QStringLiteral("Klant %1").arg(i));
        t.fieldByName(QStringLiteral("ZarnDebiteurAdres")).setAsString(QStringLiteral("Straat %1").arg(i));
        t.fieldByName(QStringLiteral("ZarnDebiteurPostcode")).setAsString(QStringLiteral("1234 AB"));
        t.fieldByName(QStringLiteral("ZarnDebiteurWoonplaats")).setAsString(QStringLiteral("Leiden"));
    });
    bench::vul(d, QStringLiteral("ordrg"), kRegels, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("OrderNummer")).setAsInteger((i - 1) % kOrders + 1);
        t.fieldByName(QStringLiteral("RegelNummer")).setAsInteger((i - 1) / kOrders + 1);
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(i % 200 + 1);
        t.fieldByName(QStringLiteral("Status")).setAsInteger(1);
        // Every 17th line is of type B. The walk over the note's lines filters these out, yet the
        // status step still moves them, as it takes all lines of an order.
        t.fieldByName(QStringLiteral("Type")).setAsString(i % 17 ? QStringLiteral("N") : QStringLiteral("B"));
        t.fieldByName(QStringLiteral("BRCKode")).setAsString(i % 23 ? QStringLiteral("B") : QStringLiteral("C"));
        t.fieldByName(QStringLiteral("Aantal")).setAsFloat(1 + i % 9);
        t.fieldByName(QStringLiteral("Prijs")).setAsFloat(0.5 + (i % 40) / 10.0);
        t.fieldByName(QStringLiteral("Korting")).setAsFloat(i % 3 ? 0 : 5);
        t.fieldByName(QStringLiteral("BTW")).setAsString(QStringLiteral("L"));
        t.fieldByName(QStringLiteral("ArtikelOmschrijving")).setAsString(QStringLiteral("Artikel %1").arg(i % 200 + 1));
        t.fieldByName(QStringLiteral("ArtikelEenheid")).setAsString(QStringLiteral("stuk"));
    });
    d.commit();
}

// The same ten fields, in the same order, as the raw line statement selects. The raw loop counts
// to 10 by hand, so a field added here needs a column and a higher bound there.
const char *kVelden[] = {"ArtikelKode", "ArtikelOmschrijving", "Aantal", "Prijs", "Korting", "BTW", "Type",
                         "BRCKode", "ArtikelEenheid", "Opmerking"};

// What the program does: the selection, each order's lines read as the note
// reads them, the status step.
double Programma(db::Database &zarn)
{
    bonnen::BonSelectie s;
    s.afleverDatum = kDag;
    s.klantVan = 1;
    s.klantTotEnMet = 99999999;
    // The text lengths are added up so that each field is really fetched and converted; the total
    // itself is not used by main.
    double som = 0;
    QList<int> gedrukt;
    {
        // The block ends the header cursor and the line reader before the status step starts to
        // write to the same tables.
        const auto hoofden = bonnen::BonHoofden(zarn, s);
        // The numbers are collected from the same cursor that is walked next, which is why the
        // walk begins with first(). The status step later works from this list and not from the
        // cursor.
        gedrukt = bonnen::OrderNummers(*hoofden);
        bonnen::BonRegels regels(zarn, QStringLiteral("Type = 'N' or Type = 'S' or Type = 'T'"));
        for (hoofden->first(); !hoofden->eof(); hoofden->next()) {
            som += hoofden->fieldByName(QStringLiteral("RouteOmschrijving")).asString().size();
            regels.ZetOrder(hoofden->fieldByName(QStringLiteral("OrderNummer")).asInteger());
            for (regels.Cursor()->first(); !regels.Cursor()->eof(); regels.Cursor()->next())
                for (const char *v : kVelden)
                    som += regels.Waarde(v).toString().size();
        }
    }
    bonnen::ZetStatusNaBonAfdruk(zarn, gedrukt);
    return som;
}

// Does the work of Programma in the same order: select the headers, read the lines of each one as
// text, then move the collected orders one by one. Nothing is written until both reading
// statements are finalized.
double Raw(const bench::Raw &raw)
{
    double som = 0;
    sqlite3_stmt *h = raw.prepare(
        "SELECT h.*, r.Omschrijving AS RouteOmschrijving, d.AfleverTelefoon AS AfleverTelefoon FROM ordhg h "
        "LEFT JOIN rts r ON r.Kode = h.RouteKode LEFT JOIN debavl d ON d.DebiteurNummer = h.DebiteurNummer "
        "WHERE h.AfleverDatum = ?1 AND h.OrderNummer BETWEEN 1 AND 99999999 AND h.DebiteurNummer >= 1 "
        "AND h.DebiteurNummer <= 99999999 AND h.Status IN (1) ORDER BY h.OrderNummer");
    // SQLITE_STATIC lets SQLite use the literal without copying it, which holds because a literal
    // outlives the statement.
    sqlite3_bind_text(h, 1, "2026-12-17", -1, SQLITE_STATIC);
    sqlite3_stmt *l = raw.prepare(
        "SELECT ArtikelKode, ArtikelOmschrijving, Aantal, Prijs, Korting, BTW, Type, BRCKode, ArtikelEenheid, "
        "Opmerking FROM ordrg WHERE OrderNummer = ?1 AND (Type = 'N' OR Type = 'S' OR Type = 'T') "
        "ORDER BY OrderNummer, RegelNummer, ArtikelKode");
    QList<int> gedrukt;
    // The select list is h.* followed by two joined columns, so count - 2 is RouteOmschrijving.
    // Adding a column after them would shift that index. The order number is read as column 0, so
    // it must stay the first column of ordhg.
    const int route = sqlite3_column_count(h);
    while (sqlite3_step(h) == SQLITE_ROW) {
        const int order = sqlite3_column_int(h, 0);
        gedrukt << order;
        som += sqlite3_column_bytes(h, route - 2);
        sqlite3_bind_int(l, 1, order);
        // A NULL column gives a null pointer, from which fromUtf8 makes an empty string, so it
        // adds 0 to the sum.
        while (sqlite3_step(l) == SQLITE_ROW)
            for (int c = 0; c < 10; ++c)
                som += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(l, c))).size();
        // A stepped statement must be reset before it takes a new binding; without this the next
        // order's number would be refused.
        sqlite3_reset(l);
    }
    sqlite3_finalize(h);
    sqlite3_finalize(l);
    sqlite3_stmt *kop = raw.prepare("SELECT Status, FaktuurKode FROM ordhg WHERE OrderNummer = ?1");
    sqlite3_stmt *zetKop = raw.prepare("UPDATE ordhg SET Status = ?1 WHERE OrderNummer = ?2");
    // The walk reads rowids while zetLijn updates the same table. That works because Status is
    // neither in the WHERE nor in the ORDER BY, so an update does not move a line within the walk.
    sqlite3_stmt *lijn = raw.prepare("SELECT rowid FROM ordrg WHERE OrderNummer = ?1 ORDER BY RegelNummer, ArtikelKode");
    sqlite3_stmt *zetLijn = raw.prepare("UPDATE ordrg SET Status = ?1 WHERE rowid = ?2");
    for (const int order : gedrukt) {
        // Each order has its own transaction, so a run includes 300 commits. IMMEDIATE takes the
        // write lock before the status is read, so no other connection can change it between the
        // check and the update.
        sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(kop, 1, order);
        // Zero means leave the order alone: it stays zero when the header is missing or no longer
        // at status 1.
        int status = 0;
        if (sqlite3_step(kop) == SQLITE_ROW && sqlite3_column_int(kop, 0) == 1) {
            const QString kode =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(kop, 1))).trimmed();
            // An empty code or "0" gives status 3, any other code 2. Of the 300 orders, 60 go to 3
            // and 240 to 2.
            status = kode.isEmpty() || kode == QLatin1String("0") ? 3 : 2;
        }
        sqlite3_reset(kop);
        if (status) {
            sqlite3_bind_int(zetKop, 1, status);
            sqlite3_bind_int(zetKop, 2, order);
            sqlite3_step(zetKop);
            sqlite3_reset(zetKop);
            sqlite3_bind_int(lijn, 1, order);
            while (sqlite3_step(lijn) == SQLITE_ROW) {
                sqlite3_bind_int(zetLijn, 1, status);
                sqlite3_bind_int64(zetLijn, 2, sqlite3_column_int64(lijn, 0));
                sqlite3_step(zetLijn);
                sqlite3_reset(zetLijn);
            }
            sqlite3_reset(lijn);
        }
        sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt *st : {kop, zetKop, lijn, zetLijn})
        sqlite3_finalize(st);
    return som;
}

// Both sides select orders at status 1, so without this a second run would find nothing to do. It
// is called before the clock starts and is no part of the times.
void TerugNaarEen(const bench::Raw &raw)
{
    sqlite3_exec(raw.h, "UPDATE ordhg SET Status = 1; UPDATE ordrg SET Status = 1", nullptr, nullptr, nullptr);
}

// Counts the lines a run has moved, so it must be called before the statuses are put back. When
// all orders are moved it gives 5000.
int Verplaatst(const bench::Raw &raw)
{
    sqlite3_stmt *st = raw.prepare("SELECT count(*) FROM ordrg WHERE Status <> 1");
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is constructed, so the variable has
    // to be set before that. A value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Declared before the session, the database and the raw connection, so it is destroyed after
    // them and the folder is removed once they are closed.
    QTemporaryDir tijdelijk;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path();
    MaakMap(map);

    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    sessie.setLockManager(&db::RegistryLockManager::instance());
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
    zarn.setPath(map);
    zarn.open();
    bench::Raw raw(map);

    // A starting value above any real time, so the first run always replaces it.
    double programma = 1e300, rauw = 1e300;
    int verplaatstProgramma = 0, verplaatstRauw = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        TerugNaarEen(raw);
        t.start();
        Programma(zarn);
        programma = std::min(programma, t.nsecsElapsed() / 1e6);
        // Read before the next TerugNaarEen wipes the result; both counts are compared after the
        // loop.
        verplaatstProgramma = Verplaatst(raw);
        TerugNaarEen(raw);
        t.start();
        Raw(raw);
        rauw = std::min(rauw, t.nsecsElapsed() / 1e6);
        verplaatstRauw = Verplaatst(raw);
    }
    if (verplaatstProgramma != verplaatstRauw)
        std::printf("raw and program differ: %d / %d lines moved\n", verplaatstProgramma, verplaatstRauw);
    std::printf("delivery notes, %d orders, %d lines: selection, lines and status step %.1f ms, raw %.1f ms, "
                "ratio %.2f (%d lines moved)\n",
                kOrders, kRegels, programma, rauw, programma / rauw, verplaatstProgramma);

    // The notes to PDF, as a run prints them, then moved.
    TerugNaarEen(raw);
    QElapsedTimer t;
    // The clock starts before the selection, so the PDF time covers selecting the orders, building
    // the report and writing the file.
    t.start();
    bonnen::BonSelectie s;
    s.afleverDatum = kDag;
    QList<int> gedrukt;
    int paginas = 0;
    {
        const auto hoofden = bonnen::BonHoofden(zarn, s);
        gedrukt = bonnen::OrderNummers(*hoofden);
        bonnen::BonBedrijf bedrijf;
        bedrijf.Naam = QStringLiteral("Bakkerij");
        bedrijf.PrijsExclusiefBTWKeuze = QStringLiteral("J");
        TAfleverbonQuickRep2 bon(zarn, *hoofden, bedrijf);
        QString fout;
        if (!bon.QuickRep.exportPdf(QDir(map).filePath(QStringLiteral("afleverbonnen.pdf")), &fout))
            std::printf("PDF failed: %s\n", qPrintable(fout));
        // The page count belongs to the report, which ends with this block, so it is copied out
        // here.
        paginas = bon.QuickRep.pageCount();
    }
    const double pdf = t.nsecsElapsed() / 1e6;
    bonnen::ZetStatusNaBonAfdruk(zarn, gedrukt);
    const double totaal = t.nsecsElapsed() / 1e6;
    // Pages per second divides by seconds: 300 pages in 1500 ms gives 200. The time for moving is
    // the difference between the two readings of the same clock.
    std::printf("%d delivery notes to PDF: %d pages in %.0f ms (%.0f pages/s), moved in %.0f ms more\n",
                int(gedrukt.size()), paginas, pdf, paginas / (pdf / 1000), totaal - pdf);
    return 0;
}
