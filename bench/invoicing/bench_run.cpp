// The invoicing run's real print for a year of a bakery of 300 customers
// (75,000 orders of 10 lines, 750,000 lines; a third of the customers per
// invoice kind), each kind into its work table without rendering pages,
// beside the raw sqlite3 read of the same lines and a raw walk making the
// same reads and writes with prepared statements. Prints microseconds per
// line and how long each kind holds its write transaction (the whole walk).
//   bench_run

#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "invoicing/faktuurloop.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kKlanten = 300;
constexpr int kOrdersPerKlant = 250;
constexpr int kRegels = 10;

int Kind(int klant) { return (klant - 1) * 3 / kKlanten + 1; }

void MaakGegevens(const QString &root)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    bench::MaakBedrijf(root, d, c, [](db::Table &t) {
        t.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).setAsInteger(1000);
        t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
        t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(9);
        t.fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).setAsString(QStringLiteral("J"));
    });
    d.close();
    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *h = raw.prepare("INSERT INTO ordhg (OrderNummer, DebiteurNummer, Status, FaktuurKode, KortingKeuze, "
                                  "AfleverDatum, LumDebiteurNaam, LumDebiteurAdres, LumDebiteurPostcode, "
                                  "LumDebiteurWoonplaats) VALUES (?, ?, 2, ?, 'J', ?, 'Bakkerij', 'Dorpsstraat 1', "
                                  "'3500 AA', 'Utrecht')");
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, Aantal, Prijs, "
                                  "Korting, BTW, BRCKode, Status, FaktuurNummer, ArtikelOmschrijving, DebiteurNummer) "
                                  "VALUES (?, ?, ?, 'N', 2, ?, ?, 'L', 'B', 2, 0, 'Brood', ?)");
    const QDate begin(2026, 1, 1);
    int order = 0;
    for (int k = 1; k <= kKlanten; ++k)
        for (int i = 0; i < kOrdersPerKlant; ++i) {
            ++order;
            const QByteArray kode = QByteArray::number(Kind(k));
            const QByteArray datum = begin.addDays(i * 365 / kOrdersPerKlant).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(h, 1, order);
            sqlite3_bind_int(h, 2, k);
            sqlite3_bind_text(h, 3, kode.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(h, 4, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(h);
            sqlite3_reset(h);
            for (int l = 1; l <= kRegels; ++l) {
                sqlite3_bind_int(r, 1, order);
                sqlite3_bind_int(r, 2, l);
                sqlite3_bind_int(r, 3, 100 + l);
                sqlite3_bind_double(r, 4, 1.25 + l % 3 * 0.1);
                if (l % 4 == 0)
                    sqlite3_bind_double(r, 5, 5);
                else
                    sqlite3_bind_null(r, 5);
                sqlite3_bind_int(r, 6, k);
                sqlite3_step(r);
                sqlite3_reset(r);
            }
        }
    sqlite3_finalize(h);
    sqlite3_finalize(r);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

void TerugNaarTwee(bench::Raw &raw)
{
    sqlite3_exec(raw.h,
                 "BEGIN; UPDATE ordhg SET Status = 2; UPDATE ordrg SET Status = 2, FaktuurNummer = 0; "
                 "DELETE FROM fkrwk; DELETE FROM fkrvrzpo; DELETE FROM fkrvrzpa; COMMIT",
                 nullptr, nullptr, nullptr);
}

// The lines the kind's print selects, for the figures per line.
int Regels(bench::Raw &raw, int kind, bool week)
{
    sqlite3_stmt *q = raw.prepare(week ? "SELECT COUNT(*) FROM ordrg l JOIN ordhg h ON h.OrderNummer = l.OrderNummer "
                                         "WHERE h.FaktuurKode = ? AND h.AfleverDatum > '2026-12-24'"
                                       : "SELECT COUNT(*) FROM ordrg l JOIN ordhg h ON h.OrderNummer = l.OrderNummer "
                                         "WHERE h.FaktuurKode = ?");
    const QByteArray kode = QByteArray::number(kind);
    sqlite3_bind_text(q, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(q);
    const int n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return n;
}

// The raw read: headers of the kind in index order, each order's lines.
double RawLezen(bench::Raw &raw, int kind)
{
    return bench::LeesKoppenEnRegels(
        raw, "SELECT OrderNummer, DebiteurNummer, AfleverDatum FROM ordhg INDEXED BY "
        "\"ordhg.OpStatusFaktuurDebiteur\" WHERE Status = 2 AND FaktuurKode = ? ORDER BY Status, FaktuurKode, DebiteurNummer",
        "SELECT ArtikelKode, Aantal, Prijs, Korting, BTW, Type, BRCKode, FaktuurNummer "
        "FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode",
        kind);
}

// The raw walk: the same reads, each line moved and numbered, a row per
// line into the per-order work table, each header moved, in one transaction.
double RawWalk(bench::Raw &raw, int kind)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *h = raw.prepare("SELECT OrderNummer, DebiteurNummer, AfleverDatum, LumDebiteurNaam FROM ordhg INDEXED BY "
                                  "\"ordhg.OpStatusFaktuurDebiteur\" WHERE Status = 2 AND FaktuurKode = ? "
                                  "ORDER BY Status, FaktuurKode, DebiteurNummer");
    sqlite3_stmt *l = raw.prepare("SELECT rowid, RegelNummer, ArtikelKode, Aantal, Prijs, Korting, BTW FROM ordrg "
                                  "WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode");
    sqlite3_stmt *ul = raw.prepare("UPDATE ordrg SET Status = 3, FaktuurNummer = ? WHERE rowid = ?");
    sqlite3_stmt *uh = raw.prepare("UPDATE ordhg SET Status = 3 WHERE OrderNummer = ?");
    sqlite3_stmt *w = raw.prepare("INSERT INTO fkrvrzpo (FaktuurNummer, OrderNummer, RegelNummer, DebiteurNummer, "
                                  "DebiteurNaam, ArtikelKode, Aantal, Prijs, Korting, BTW, NettoBedrag) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QByteArray kode = QByteArray::number(kind);
    sqlite3_bind_text(h, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    std::vector<std::pair<int, int>> koppen;
    while (sqlite3_step(h) == SQLITE_ROW)
        koppen.emplace_back(sqlite3_column_int(h, 0), sqlite3_column_int(h, 1));
    int nummer = 5000, vorige = -1;
    for (const auto &[order, klant] : koppen) {
        if (klant != vorige)
            ++nummer;
        vorige = klant;
        sqlite3_bind_int(l, 1, order);
        while (sqlite3_step(l) == SQLITE_ROW) {
            sqlite3_bind_int(ul, 1, nummer);
            sqlite3_bind_int64(ul, 2, sqlite3_column_int64(l, 0));
            sqlite3_step(ul);
            sqlite3_reset(ul);
            sqlite3_bind_int(w, 1, nummer);
            sqlite3_bind_int(w, 2, order);
            sqlite3_bind_int(w, 3, sqlite3_column_int(l, 1));
            sqlite3_bind_int(w, 4, klant);
            sqlite3_bind_text(w, 5, "Bakkerij", -1, SQLITE_STATIC);
            sqlite3_bind_int(w, 6, sqlite3_column_int(l, 2));
            sqlite3_bind_double(w, 7, sqlite3_column_double(l, 3));
            sqlite3_bind_double(w, 8, sqlite3_column_double(l, 4));
            sqlite3_bind_value(w, 9, sqlite3_column_value(l, 5));
            sqlite3_bind_text(w, 10, "L", -1, SQLITE_STATIC);
            sqlite3_bind_double(w, 11, sqlite3_column_double(l, 3) * sqlite3_column_double(l, 4));
            sqlite3_step(w);
            sqlite3_reset(w);
        }
        sqlite3_reset(l);
        sqlite3_bind_int(uh, 1, order);
        sqlite3_step(uh);
        sqlite3_reset(uh);
    }
    for (sqlite3_stmt *st : {h, l, ul, uh, w})
        sqlite3_finalize(st);
    sqlite3_exec(raw.h, "ROLLBACK", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir map;
    const QString root = map.path();
    MaakGegevens(root);
    const QString bedrijfsMap = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));

    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database bedrijf(&sessie, QStringLiteral("ZarnDatabase"));
    bedrijf.setPath(bedrijfsMap);
    bedrijf.open();
    db::Database bedrijven(&sessie, QStringLiteral("ZarnBedrijfDatabase"));
    bedrijven.setPath(core::dataFolder(root));
    bedrijven.open();
    bench::Raw raw(bedrijfsMap);

    std::printf("kind          lines  walk us/line  held ms  raw read us/line  raw walk us/line  walk/raw walk\n");
    const struct { invoicing::FaktuurSoort soort; int kind; const char *naam; } soorten[] = {
        {invoicing::FaktuurSoort::Week, 1, "week"},
        {invoicing::FaktuurSoort::PerOrder, 2, "per order"},
        {invoicing::FaktuurSoort::PerArtikel, 3, "per article"},
    };
    // BENCH_ONLY=week|order|article runs one kind (for a profiler).
    const QByteArray alleen = qgetenv("BENCH_ONLY");
    for (const auto &s : soorten) {
        if (!alleen.isEmpty() && !QByteArray(s.naam).contains(alleen))
            continue;
        const bool week = s.soort == invoicing::FaktuurSoort::Week;
        const int regels = Regels(raw, s.kind, week);
        const int alle = Regels(raw, s.kind, false);
        const double lezen = RawLezen(raw, s.kind);
        const double rauw = RawWalk(raw, s.kind);
        TerugNaarTwee(raw);
        invoicing::FaktuurLoop loop(bedrijf, bedrijven, 1);
        loop.Selectie.TotEnMet = QDate(2026, 12, 31);
        loop.Selectie.WeekNummer = 53;
        QElapsedTimer t;
        t.start();
        loop.Afdrukken(s.soort);
        const double walk = t.nsecsElapsed() / 1e3;
        loop.LeegWerkTabel();
        TerugNaarTwee(raw);
        // The raw figures cover every line of the kind; the week walk selects one week of them.
        std::printf("%-12s %6d  %12.2f  %7.0f  %16.2f  %16.2f  %13.2f\n", s.naam, regels, walk / regels, walk / 1e3,
                    lezen / alle, rauw / alle, (walk / regels) / (rauw / alle));
    }
    return 0;
}
