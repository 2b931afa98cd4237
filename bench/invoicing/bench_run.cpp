// The invoicing run's real print for a year of a bakery of 300 customers
// (75,000 orders of 10 lines, 750,000 lines; a third of the customers per
// invoice kind), each kind into its work table without rendering pages,
// beside a raw sqlite3 walk making the kind's reads and writes with
// prepared statements in one transaction that commits, as the print's
// does. Engine and raw side run in turns, three rounds; each side's work is
// checked against the other's (headers and lines moved, invoice numbers,
// work rows, cents) and a difference fails the bench. Prints per kind the
// medians of the engine's and the raw side's times and of the ratios of
// each round's pair (of the clock, and of this thread's processor time,
// which load on a shared machine disturbs less).
//   bench_run            (BENCH_ONLY=week|order|article for one kind,
//                         BENCH_ROUNDS=n, BENCH_SIDE=engine for a profiler)
//   BENCH_PG=<libpq connection string> bench_run: the run on a company on
//   that PostgreSQL server, in turns with raw libpq making the same reads
//   and writes and with the run on the SQLite company; the work of all
//   three checked alike. Raw libpq sends its writes as a hand-written
//   program would, pipelined: they go to the server with the next read, in
//   its round trip (BENCH_RAW=plain: one round trip a statement). The
//   server run's round trips that waited are printed per kind.

#include "programmaroot.h"
#include "beurten.h"
#include "rawpg.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "invoicing/faktuurloop.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"

#include "platform/db/backend.h"
#include "platform/db/readwatch.h"
#include "platform/db/registrylocks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

// The week dates, the Kind split and the article numbers all build on these three. Keep kKlanten a
// multiple of 3 so that the kinds stay equally large. The product of the first two also goes into
// the schema comment by which the server company is found again, so changing it there leads to a
// new fill.
constexpr int kKlanten = 300;
constexpr int kOrdersPerKlant = 250;
constexpr int kRegels = 10;

// Integer division cuts the customer numbers into three blocks, numbered from 1: customer 100
// gives 99 * 3 / 300 = 0 and so kind 1, customer 101 gives 300 / 300 = 1 and so kind 2, customer
// 300 gives 897 / 300 = 2 and so kind 3. Customers are numbered from 1; a 0 would not fit the
// blocks.
int Kind(int klant) { return (klant - 1) * 3 / kKlanten + 1; }

// The company's tables, and its constants in the company list.
core::TableCatalog Catalogus()
{
    // One catalogue serves both the SQLite company and the server company, so the two get the same
    // tables and their runs can be compared.
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    return c;
}
void Konstanten(db::Table &t)
{
    // The caller must have the row open for writing and post it afterwards, as the server fill
    // does between append and post. The 1000 is the same start that TerugNaarTwee puts back after
    // each run; if they differed, the first run would number from another start than the later
    // ones.
    t.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).setAsInteger(1000);
    t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
    t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(9);
    t.fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).setAsString(QStringLiteral("J"));
}

// The engine creates the tables, so that they are laid out as it expects, and plain sqlite3 then
// fills them, which is much quicker than posting 825,000 records through the engine. The dates,
// prices and discounts must stay equal to those of server::MaakGegevens, because main compares the
// work done on both.
void MaakGegevens(const QString &root)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    bench::MaakBedrijf(root, d, Catalogus(), Konstanten);
    // Closed before the raw connection opens the same folder, so that the fill does not share the
    // tables with an open engine database.
    d.close();
    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    // A single transaction around all the inserts; without it SQLite would commit, and sync to
    // disk, after every row.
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
            // Spreads a customer's 250 orders over the year: order i falls on day i * 365 / 250,
            // rounded down. The last four, i = 246 to 249, give days 359, 360, 362 and 363, which
            // are 26, 27, 29 and 30 December. So the week kind finds 4 orders for each of its 100
            // customers, 400 headers and 4,000 lines.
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

// Every order back in status 2 without a number, the work tables empty,
// both counters of the invoice numbers at 1000.
void TerugNaarTwee(bench::Raw &raw, bench::Raw &lijst)
{
    // Emptying fkrnum and inserting one row leaves exactly one counter row, which the walks'
    // UPDATE without a WHERE relies on. All three work tables are emptied whichever kind ran, so
    // each run starts from the same state.
    sqlite3_exec(raw.h,
                 "BEGIN; UPDATE ordhg SET Status = 2; UPDATE ordrg SET Status = 2, FaktuurNummer = 0; "
                 "DELETE FROM fkrwk; DELETE FROM fkrvrzpo; DELETE FROM fkrvrzpa; DELETE FROM fkrnum; "
                 "INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (1000); COMMIT",
                 nullptr, nullptr, nullptr);
    // The company list is a database of its own, so this counter can't join the transaction above.
    // Both counters have to go back: a walk starts from the higher of the two, and one left at
    // 1100 would make the next run number from 1101.
    sqlite3_exec(lijst.h, "UPDATE bdrksn SET LaatsteFaktuurNummer = 1000", nullptr, nullptr, nullptr);
}

// What a side did to the kind's orders and work table, to compare.
struct Werk {
    // The first four count only the kind's own orders; laatste, rijen, centen and aantal cover a
    // whole table, which is right only because every run starts from the reset state. nummerSom
    // adds the invoice number of each line, so it also shows a difference when two sides used
    // equally many numbers but gave them to other lines.
    qint64 koppen = 0, regels = 0, nummers = 0, nummerSom = 0, laatste = 0, rijen = 0, centen = 0, aantal = 0;
    // Compares all the members, so a count added to the struct takes part in the check without
    // further work.
    bool operator==(const Werk &) const = default;
    void Print(const char *wie) const
    {
        std::printf("  %-6s headers %lld, lines %lld, invoice numbers %lld (sum %lld, last %lld), work rows %lld, "
                    "cents %lld, quantity %lld\n",
                    wie, koppen, regels, nummers, nummerSom, laatste, rijen, centen, aantal);
    }
};

// The counts of a side's work; getal(sql, kind) answers a count or sum of
// sql, whose one parameter (written p) is the kind; rond(x) is x rounded
// half away from zero.
template<class Getal, class Rond>
Werk TelMet(const Getal &getal, const QByteArray &p, const Rond &rond, int kind, const QByteArray &werkTabel, bool week)
{
    // Both databases are counted by these same queries; only the way a parameter is written and
    // the rounding differ, and the two Tel functions supply those. The queries that look at a
    // whole table have no parameter and pass kind 0.
    Werk w;
    w.koppen = getal("SELECT COUNT(*) FROM ordhg WHERE Status = 3 AND FaktuurKode = " + p, kind);
    // A line does not hold its invoice kind, so the join with its header finds it. Only lines
    // already moved to status 3 count, which means Tel must run before the reset puts them back to
    // 2.
    const QByteArray regels = "FROM ordrg l JOIN ordhg h ON h.OrderNummer = l.OrderNummer "
                              "WHERE l.Status = 3 AND h.FaktuurKode = " + p;
    w.regels = getal("SELECT COUNT(*) " + regels, kind);
    w.nummers = getal("SELECT COUNT(DISTINCT l.FaktuurNummer) " + regels, kind);
    w.nummerSom = getal("SELECT SUM(l.FaktuurNummer) " + regels, kind);
    w.laatste = getal("SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum", 0);
    w.rijen = getal("SELECT COUNT(*) FROM " + werkTabel, 0);
    // Each row is rounded to whole cents before the sum, so the total is a sum of integers and
    // does not depend on the order in which rows were written. A tiny floating-point difference
    // between two sides vanishes too: 10.26 and 10.260000000000002 both count 1026.
    w.centen = getal("SELECT SUM(CAST(" + rond("NettoBedrag * 100") + " AS INTEGER)) FROM " + werkTabel, 0);
    // The week's table keeps its quantity in another column than the other two tables. Counted in
    // hundredths, so a quantity of 8 adds 800 and up to two decimals still show in the comparison.
    w.aantal = getal("SELECT SUM(CAST(" + rond(QByteArray(week ? "AantalTotaal" : "Aantal") + " * 100") + " AS INTEGER)) FROM " +
                         werkTabel,
                     0);
    return w;
}

Werk Tel(bench::Raw &raw, int kind, const QByteArray &werkTabel, bool week)
{
    // SQLite's own round already goes half away from zero, so the expression needs no cast here,
    // unlike on the server.
    return TelMet([&](const QByteArray &sql, int k) { return bench::Getal(raw, sql, k); }, "?",
                  [](const QByteArray &x) { return "round(" + x + ")"; }, kind, werkTabel, week);
}

// A header as a raw walk holds it, and a row of the work table merged in
// memory (by invoice, article, price and discount).
struct RawKop {
    // plaats is the postcode and the town with a space between them, trimmed so that a header
    // lacking one of the two gets no loose space.
    int order, klant;
    QByteArray datum, naam, naam2, adres, plaats;
};
struct RawRij {
    // Points into the walk's vector of headers. That vector must be complete before the first row
    // is made and may not grow afterwards, or the pointer would dangle.
    const RawKop *kop;
    QByteArray omschrijving, btw;
    // kolom holds the quantity per day of the week, index 0 for 25 December up to 6 for the 31st.
    // It is filled for the per-article kind as well, but only the week's insert writes it.
    double prijs, aantal = 0, kolom[7] = {};
    // Keeps a NULL discount apart from a discount of 0, since korting is 0 in both cases.
    bool metKorting;
    double korting;
};
using RijSleutel = std::tuple<int, int, double, bool, double>;

// The raw walk: what the kind's print reads and writes, with prepared
// statements in one transaction that commits, as the print's does. The
// kind's headers (for the week its seven days, by the same index, in
// customer order), each order's lines; per customer a number raised in
// fkrnum; each line moved and numbered, each header moved; the work-table
// rows with the fields the print fills: a row per line for the per-order
// kind, for the others rows merged per invoice, article, price and
// discount in memory and written at the end. Answers the lines walked.
int RawWalk(bench::Raw &raw, bench::Raw &lijst, int kind, bool week)
{
    // IMMEDIATE takes SQLite's write lock at the start, so the walk can't read first and then
    // find, at its first update, that another connection holds the lock.
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // INDEXED BY makes the prepare fail when the named index can't be used, instead of quietly
    // falling back on another plan and timing something else. Either way the headers of one
    // customer come out next to each other, which the numbering below depends on.
    sqlite3_stmt *h = raw.prepare(
        week ? "SELECT OrderNummer, DebiteurNummer, AfleverDatum, LumDebiteurNaam, LumDebiteurNaam2, LumDebiteurAdres, "
               "LumDebiteurPostcode, LumDebiteurWoonplaats FROM ordhg INDEXED BY \"ordhg.OpStatusFaktuurAfleverDatum\" "
               "WHERE Status = 2 AND FaktuurKode = ? AND AfleverDatum BETWEEN '2026-12-25' AND '2026-12-31' "
               "ORDER BY DebiteurNummer, OrderNummer"
             : "SELECT OrderNummer, DebiteurNummer, AfleverDatum, LumDebiteurNaam, LumDebiteurNaam2, LumDebiteurAdres, "
               "LumDebiteurPostcode, LumDebiteurWoonplaats FROM ordhg INDEXED BY \"ordhg.OpStatusFaktuurDebiteur\" "
               "WHERE Status = 2 AND FaktuurKode = ? ORDER BY Status, FaktuurKode, DebiteurNummer");
    // The rowid is read along so that each line can be updated directly by its key. The update
    // changes only Status and FaktuurNummer, neither of which this query filters or sorts on, so
    // moving a line while the query is still being stepped does not shift its place in the result.
    sqlite3_stmt *l = raw.prepare("SELECT rowid, RegelNummer, ArtikelKode, Aantal, Prijs, Korting, BTW, Type, BRCKode, "
                                  "ArtikelOmschrijving, Opmerking FROM ordrg "
                                  "WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode");
    sqlite3_stmt *ul = raw.prepare("UPDATE ordrg SET Status = 3, FaktuurNummer = ? WHERE rowid = ?");
    sqlite3_stmt *uh = raw.prepare("UPDATE ordhg SET Status = 3 WHERE OrderNummer = ?");
    sqlite3_stmt *lees = raw.prepare("SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum");
    sqlite3_stmt *nr = raw.prepare("UPDATE fkrnum SET LaatsteFaktuurNummer = ?");
    sqlite3_stmt *po = raw.prepare("INSERT INTO fkrvrzpo (FaktuurNummer, OrderNummer, RegelNummer, ArtikelKode, "
                                   "DebiteurNummer, DebiteurNaam, DebiteurNaam2, DebiteurAdres, DebiteurPlaats, BTW, "
                                   "OrderDatum, ArtikelOmschrijving, Prijs, Aantal, Korting, NettoBedrag, KortingsBedrag) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *samen = raw.prepare(
        week ? "INSERT INTO fkrwk (FaktuurNummer, ArtikelKode, DebiteurNummer, DebiteurNaam, DebiteurNaam2, "
               "DebiteurAdres, DebiteurPlaats, ArtikelOmschrijving, Prijs, BTW, Korting, NettoBedrag, Kortingsbedrag, "
               "AantalTotaal, WeekNummer, AantalKolom1, AantalKolom2, AantalKolom3, AantalKolom4, AantalKolom5, "
               "AantalKolom6, AantalKolom7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
             : "INSERT INTO fkrvrzpa (FaktuurNummer, ArtikelKode, DebiteurNummer, DebiteurNaam, DebiteurNaam2, "
               "DebiteurAdres, DebiteurPlaats, ArtikelOmschrijving, Prijs, BTW, Korting, NettoBedrag, Kortingsbedrag, "
               "Aantal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QByteArray kode = QByteArray::number(kind);
    sqlite3_bind_text(h, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    // A NULL column gives a null pointer and length 0, and so an empty QByteArray; from here on
    // NULL and an empty text are the same.
    auto tekst = [](sqlite3_stmt *st, int c) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    // The counterpart of tekst: an empty text is written as NULL, so a field that was NULL in the
    // order, such as LumDebiteurNaam2 here, is NULL in the work table too.
    auto bindTekst = [](sqlite3_stmt *st, int i, const QByteArray &x) {
        if (x.isEmpty())
            sqlite3_bind_null(st, i);
        else
            sqlite3_bind_text(st, i, x.constData(), int(x.size()), SQLITE_STATIC);
    };
    std::vector<RawKop> koppen;
    // All headers are read into memory before anything is moved. The query selects on Status, and
    // the loop below sets that same Status to 3; stepping and updating in turns would change the
    // index under the running query. It also completes koppen before RawRij takes pointers into
    // it.
    while (sqlite3_step(h) == SQLITE_ROW)
        koppen.push_back({sqlite3_column_int(h, 0), sqlite3_column_int(h, 1), tekst(h, 2), tekst(h, 3), tekst(h, 4),
                          tekst(h, 5), (tekst(h, 6) + ' ' + tekst(h, 7)).trimmed()});
    std::map<RijSleutel, RawRij> rijen;
    // The map sorts by key; this list remembers the order in which the keys first appeared, and
    // the rows are written in that order.
    std::vector<RijSleutel> volgorde;
    sqlite3_step(lees);
    int nummer = sqlite3_column_int(lees, 0), vorige = -1, lijnen = 0;
    sqlite3_reset(lees);
    sqlite3_stmt *teller = lijst.prepare("SELECT LaatsteFaktuurNummer FROM bdrksn WHERE Nummer = 1");
    // Numbering goes on from the higher of the company's own counter and the one in the company
    // list, so a number already given out according to either is not used again. After a reset
    // both are 1000, and the first invoice gets 1001.
    if (sqlite3_step(teller) == SQLITE_ROW)
        nummer = std::max(nummer, sqlite3_column_int(teller, 0));
    sqlite3_finalize(teller);
    for (const RawKop &k : koppen) {
        // A new number whenever the customer changes, with vorige at -1 so that the first header
        // always counts as a change. This gives one invoice per customer only while the headers
        // are grouped by customer. With 100 customers in a kind the numbers run from 1001 to 1100.
        // The counter is written for each customer, not once at the end, as part of the work being
        // timed.
        if (k.klant != vorige) {
            sqlite3_bind_int(nr, 1, ++nummer);
            sqlite3_step(nr);
            sqlite3_reset(nr);
        }
        vorige = k.klant;
        // Day index counted back from 31 December: the 31st gives 6 - 0 = 6, the 26th 6 - 5 = 1,
        // the 25th 6 - 6 = 0. Earlier dates, which the year's kinds do meet, come out negative and
        // are kept out of kolom by the range test below.
        const int dag = 6 - int(QDate::fromString(QString::fromLatin1(k.datum), Qt::ISODate).daysTo(QDate(2026, 12, 31)));
        sqlite3_bind_int(l, 1, k.order);
        while (sqlite3_step(l) == SQLITE_ROW) {
            ++lijnen;
            sqlite3_bind_int(ul, 1, nummer);
            sqlite3_bind_int64(ul, 2, sqlite3_column_int64(l, 0));
            sqlite3_step(ul);
            sqlite3_reset(ul);
            // Code C in BRCKode turns the quantity negative, and with it the net and discount
            // amounts computed from it. The bench's own lines all carry B, so here the sign stays
            // 1.
            const double teken = tekst(l, 8) == "C" ? -1 : 1;
            const double aantal = sqlite3_column_double(l, 3) * teken, prijs = sqlite3_column_double(l, 4);
            // The type must be asked separately, because sqlite3_column_double answers 0 for a
            // NULL. That 0 is useful in the amounts: without a discount the factor becomes 100 /
            // 100 and the full price remains.
            const bool metKorting = sqlite3_column_type(l, 5) != SQLITE_NULL;
            const double korting = sqlite3_column_double(l, 5);
            // The per-order kind writes its row at once and goes on with the next line; it never
            // reaches the merging below. Its 25,000 orders of 10 lines give 250,000 rows.
            if (kind == 2) {
                const QByteArray opmerking = tekst(l, 10);
                sqlite3_bind_int(po, 1, nummer);
                sqlite3_bind_int(po, 2, k.order);
                sqlite3_bind_int(po, 3, sqlite3_column_int(l, 1));
                sqlite3_bind_int(po, 4, sqlite3_column_int(l, 2));
                sqlite3_bind_int(po, 5, k.klant);
                bindTekst(po, 6, k.naam);
                bindTekst(po, 7, k.naam2);
                bindTekst(po, 8, k.adres.left(37));
                bindTekst(po, 9, k.plaats);
                sqlite3_bind_value(po, 10, sqlite3_column_value(l, 6));
                bindTekst(po, 11, k.datum);
                // A remark on the line takes the place of the article's description. The bench
                // leaves Opmerking unset, so the description is what gets written.
                if (opmerking.isEmpty())
                    sqlite3_bind_value(po, 12, sqlite3_column_value(l, 9));
                else
                    bindTekst(po, 12, opmerking);
                sqlite3_bind_double(po, 13, prijs);
                sqlite3_bind_double(po, 14, aantal);
                sqlite3_bind_value(po, 15, sqlite3_column_value(l, 5));
                // For a quantity of 2 at 1.35 with 5 percent: 2 * 1.35 * 95 / 100 = 2.565 net, and
                // 0.135 as the discount amount in the next field. Together they are the gross
                // 2.70.
                sqlite3_bind_double(po, 16, aantal * prijs * (100 - korting) / 100);
                sqlite3_bind_double(po, 17, aantal * prijs * korting / 100);
                sqlite3_step(po);
                sqlite3_reset(po);
                continue;
            }
            // The price is rounded to three decimals in the key only, so that prices differing by
            // floating-point noise share a row. The row itself keeps the unrounded price of its
            // first line. The invoice number is part of the key, so lines of different customers
            // never merge.
            const auto sleutel = std::tuple(nummer, sqlite3_column_int(l, 2), std::round(prijs * 1000) / 1000,
                                            metKorting, korting);
            auto it = rijen.find(sleutel);
            if (it == rijen.end()) {
                // The first line of a key supplies the description, the VAT code and the
                // customer's data for the whole row; later lines only add to the quantities. Both
                // quantities start at 0 because this same line is added right below.
                it = rijen.emplace(sleutel, RawRij{&k, tekst(l, 9), tekst(l, 6), prijs, 0, {}, metKorting, korting})
                         .first;
                volgorde.push_back(sleutel);
            }
            it->second.aantal += aantal;
            if (dag >= 0 && dag < 7)
                it->second.kolom[dag] += aantal;
        }
        // Without this reset SQLite would refuse to bind the next order's number to a statement
        // that has already been stepped.
        sqlite3_reset(l);
        sqlite3_bind_int(uh, 1, k.order);
        sqlite3_step(uh);
        sqlite3_reset(uh);
    }
    // The amounts are computed once from the merged quantity, not added up from the lines. In the
    // week a customer takes 4 * 2 = 8 of article 104 at 1.35 with 5 percent: 10.80 gross, 10.26
    // net and 0.54 discount. Over the year it is 500 pieces, 641.25 net and 33.75 discount. Ten
    // articles for 100 invoices make 1,000 rows.
    for (const auto &sleutel : volgorde) {
        const RawRij &r = rijen.at(sleutel);
        sqlite3_bind_int(samen, 1, std::get<0>(sleutel));
        sqlite3_bind_int(samen, 2, std::get<1>(sleutel));
        sqlite3_bind_int(samen, 3, r.kop->klant);
        bindTekst(samen, 4, r.kop->naam);
        bindTekst(samen, 5, r.kop->naam2);
        bindTekst(samen, 6, r.kop->adres.left(37));
        bindTekst(samen, 7, r.kop->plaats);
        bindTekst(samen, 8, r.omschrijving);
        sqlite3_bind_double(samen, 9, r.prijs);
        bindTekst(samen, 10, r.btw);
        if (r.metKorting)
            sqlite3_bind_double(samen, 11, r.korting);
        else
            sqlite3_bind_null(samen, 11);
        sqlite3_bind_double(samen, 12, r.aantal * r.prijs * (100 - r.korting) / 100);
        sqlite3_bind_double(samen, 13, r.aantal * r.prijs * r.korting / 100);
        sqlite3_bind_double(samen, 14, r.aantal);
        if (week) {
            // The same week number that main puts in the engine's selection; change them together.
            // A day without quantity is written as NULL, not 0: with this data columns 2, 3, 5 and
            // 6 hold 2 and columns 1, 4 and 7 are NULL. The NULL must be bound explicitly, because
            // a reset keeps the previous row's values.
            sqlite3_bind_int(samen, 15, 53);
            for (int i = 0; i < 7; ++i)
                if (r.kolom[i] != 0)
                    sqlite3_bind_double(samen, 16 + i, r.kolom[i]);
                else
                    sqlite3_bind_null(samen, 16 + i);
        }
        sqlite3_step(samen);
        sqlite3_reset(samen);
    }
    // Every statement of the walk is finalized before the COMMIT, so none is still open when the
    // transaction ends. A statement added above belongs in this list as well.
    for (sqlite3_stmt *st : {h, l, ul, uh, lees, nr, po, samen})
        sqlite3_finalize(st);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    // The company list follows the number after the commit, as the print's does.
    sqlite3_stmt *volgen = lijst.prepare("UPDATE bdrksn SET LaatsteFaktuurNummer = ? WHERE Nummer = 1");
    sqlite3_bind_int(volgen, 1, nummer);
    sqlite3_step(volgen);
    sqlite3_finalize(volgen);
    return lijnen;
}


// The run on a PostgreSQL server (BENCH_PG): the company and the company
// list in schemas of their own, filled once by COPY with the same orders;
// the raw side through libpq, the statements the raw sqlite3 side makes,
// its writes pipelined.
namespace server {

using Pg = bench::RawPg;

// A count or sum of a check, its one parameter the invoice kind when kind is not 0.
qint64 Getal(const Pg &pg, const QByteArray &sql, int kind = 0)
{
    // Kind 0 can mean "no parameter" because the kinds start at 1. An answer below zero becomes 0.
    return std::max<qint64>(0, pg.scalar(sql, kind ? std::vector<QByteArray>{QByteArray::number(kind)}
                                                   : std::vector<QByteArray>{}));
}

// Added to a connection string, this makes every unqualified table name resolve inside the given
// schema from the moment of connecting. It starts with a space because it is pasted behind the
// string, so BENCH_PG has to be in libpq's keyword=value form.
QByteArray In(const char *schema) { return QByteArray(" options='-csearch_path=") + schema + "'"; }
// Both schemas are dropped with everything in them when the company is filled again, so nothing
// else should be kept there.
constexpr const char *kBedrijf = "bench_run_bedrijf";
constexpr const char *kLijst = "bench_run_lijst";

// vul builds the complete COPY text in memory, and it is sent in one call whose length is an int.
// That fits easily: an order line takes fewer than 60 bytes, so 750,000 of them stay below 45 MB.
// A far larger company would have to be sent in pieces.
void Copy(const Pg &pg, const QByteArray &kop, const std::function<void(QByteArray &)> &vul)
{
    pg.ok(PQexec(pg.h, ("COPY " + kop + " FROM STDIN").constData()), "COPY");
    QByteArray buf;
    vul(buf);
    if (PQputCopyData(pg.h, buf.constData(), int(buf.size())) != 1 || PQputCopyEnd(pg.h, nullptr) != 1)
        bench::rawPgFail(pg.h, "COPY");
    // Whether the server accepted the rows is known only from this result, after the end of the
    // data. The loop then fetches results until there are none left, since libpq takes no new
    // command on the connection before that.
    PGresult *r = PQgetResult(pg.h);
    pg.ok(r, "COPY");
    PQclear(r);
    while ((r = PQgetResult(pg.h)))
        PQclear(r);
}

// The company list and company 1 on the server, with the orders of
// MaakGegevens; made once, found again by the company schema's comment.
void MaakGegevens(const QString &conninfo)
{
    const QByteArray info = conninfo.toUtf8();
    Pg pg(info);
    // Names the size of the data, so a company filled with another number of orders is not taken
    // for this one. Tables already in place are used as they are, whatever state a previous run
    // left them in; main resets them before the first round.
    const QByteArray grootte = "bench_run " + QByteArray::number(kKlanten * kOrdersPerKlant) + " orders";
    if (Getal(pg, "SELECT count(*) FROM pg_description d JOIN pg_namespace n ON n.oid = d.objoid WHERE n.nspname = '" +
                 QByteArray(kBedrijf) + "' AND d.description = '" + grootte + "'") == 1)
        return;
    std::printf("filling the server company (once)...\n");
    // Flushed so that the message shows before the long fill, also when the output goes to a pipe
    // or a file.
    std::fflush(stdout);
    for (const char *s : {kBedrijf, kLijst}) {
        pg.exec(QByteArray("DROP SCHEMA IF EXISTS ") + s + " CASCADE");
        pg.exec(QByteArray("CREATE SCHEMA ") + s);
    }
    const QString plaats = QLatin1String(db::backend::kServerPrefix) + conninfo;
    {
        // The engine makes the tables in both schemas within this block, so its session and
        // databases are gone before the raw connection starts copying. The company list gets its
        // row with Nummer 1, the row that the walk and the reset update.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database lijst(&s, QStringLiteral("Lijst"));
        lijst.setPath(plaats + QString::fromUtf8(In(kLijst)));
        lijst.open();
        core::TableCatalog kern;
        core::registerCoreTables(kern);
        core::createMissingTables(lijst, kern, core::TableFolder::CompanyList);
        db::Table t(&lijst, QStringLiteral("bdrksn"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("Nummer")).setAsInteger(1);
        t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij De Korenschoof"));
        Konstanten(t);
        t.post();
        t.close();
        db::Database d(&s, QStringLiteral("Bedrijf"));
        d.setPath(plaats + QString::fromUtf8(In(kBedrijf)));
        d.open();
        core::createMissingTables(d, Catalogus(), core::TableFolder::Company);
    }
    // This connection was opened without a schema of its own, so the COPY commands below need the
    // path set.
    pg.exec(QByteArray("SET search_path = ") + kBedrijf);
    const QDate begin(2026, 1, 1);
    Copy(pg, "ordhg (OrderNummer, DebiteurNummer, Status, FaktuurKode, KortingKeuze, AfleverDatum, LumDebiteurNaam, "
             "LumDebiteurAdres, LumDebiteurPostcode, LumDebiteurWoonplaats)",
         [&](QByteArray &b) {
             // The loops and expressions match those of the SQLite fill, so order numbers,
             // customers and dates are the same on both sides. COPY takes one row per line with
             // tabs between the fields, in the order of the column list above.
             int order = 0;
             for (int k = 1; k <= kKlanten; ++k)
                 for (int i = 0; i < kOrdersPerKlant; ++i)
                     b += QByteArray::number(++order) + '\t' + QByteArray::number(k) + "\t2\t" + QByteArray::number(Kind(k)) +
                          "\tJ\t" + begin.addDays(i * 365 / kOrdersPerKlant).toString(Qt::ISODate).toUtf8() +
                          "\tBakkerij\tDorpsstraat 1\t3500 AA\tUtrecht\n";
         });
    Copy(pg, "ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, Aantal, Prijs, Korting, BTW, BRCKode, Status, "
             "FaktuurNummer, ArtikelOmschrijving, DebiteurNummer)",
         [&](QByteArray &b) {
             int order = 0;
             for (int k = 1; k <= kKlanten; ++k)
                 for (int i = 0; i < kOrdersPerKlant; ++i) {
                     ++order;
                     // Prices are written with 17 significant digits, enough for the server to
                     // read back exactly the same double that SQLite was given. \N is COPY's
                     // notation for NULL; an empty field would not be read as NULL.
                     for (int l = 1; l <= kRegels; ++l)
                         b += QByteArray::number(order) + '\t' + QByteArray::number(l) + '\t' + QByteArray::number(100 + l) +
                              "\tN\t2\t" + QByteArray::number(1.25 + l % 3 * 0.1, 'g', 17) + '\t' +
                              (l % 4 == 0 ? QByteArray("5") : QByteArray("\\N")) + "\tL\tB\t2\t0\tBrood\t" +
                              QByteArray::number(k) + '\n';
                 }
         });
    // After a bulk load the planner has no statistics yet; this collects them, so that the first
    // timed queries are not planned on guesses.
    pg.exec("ANALYZE");
    // Written last on purpose: if the fill breaks off earlier, the comment is missing, and the
    // next run drops the schemas and starts again.
    pg.exec(QByteArray("COMMENT ON SCHEMA ") + kBedrijf + " IS '" + grootte + "'");
}

void TerugNaarTwee(const Pg &raw, const Pg &lijst)
{
    // The conditions limit the updates to rows that a run changed, after a week run 400 headers
    // and 4,000 lines instead of the whole year. PostgreSQL writes a new version of every updated
    // row, even when its values stay the same. The VACUUM below is a command of its own because it
    // can't run inside a transaction.
    raw.exec("BEGIN; UPDATE ordhg SET Status = 2 WHERE Status <> 2; UPDATE ordrg SET Status = 2, FaktuurNummer = 0 "
             "WHERE Status <> 2 OR FaktuurNummer <> 0; DELETE FROM fkrwk; DELETE FROM fkrvrzpo; DELETE FROM fkrvrzpa; "
             "DELETE FROM fkrnum; INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (1000); COMMIT");
    lijst.exec("UPDATE bdrksn SET LaatsteFaktuurNummer = 1000");
    // As the server's autovacuum does between an office's runs, which lie
    // days apart: the moves' old versions and the emptied work tables' rows
    // are gone before the next run.
    raw.exec("VACUUM ordhg, ordrg, fkrwk, fkrvrzpo, fkrvrzpa, fkrnum");
}

Werk Tel(const Pg &raw, int kind, const QByteArray &werkTabel, bool week)
{
    // The server rounds a double half to even; a numeric as SQLite rounds.
    return TelMet([&](const QByteArray &sql, int k) { return Getal(raw, sql, k); }, "$1",
                  [](const QByteArray &x) { return "round(CAST(" + x + " AS numeric))"; }, kind, werkTabel, week);
}

// RawWalk through libpq: the same statements; the writes are sent without
// waiting for them and reach the server with the next read (the lines of
// the next order), in its round trip, unless plain.
int RawWalk(const Pg &raw, const Pg &lijst, int kind, bool week, bool plain)
{
    // All the walk's writes go through here, so one flag decides between waiting for each result
    // and sending on without waiting.
    const auto schrijf = [&](const char *naam, const std::vector<QByteArray> &p) {
        if (plain)
            PQclear(raw.run(naam, p));
        else
            raw.send(naam, p);
    };
    raw.exec("BEGIN");
    // Each order query sorts by customer, which the numbering needs, and then by order number,
    // which fixes the order in which a customer's orders are walked.
    raw.prepare("h", week ? "SELECT OrderNummer, DebiteurNummer, AfleverDatum, LumDebiteurNaam, LumDebiteurNaam2, "
                            "LumDebiteurAdres, LumDebiteurPostcode, LumDebiteurWoonplaats FROM ordhg "
                            "WHERE Status = 2 AND FaktuurKode = $1 AND AfleverDatum BETWEEN '2026-12-25' AND '2026-12-31' "
                            "ORDER BY DebiteurNummer, OrderNummer"
                          : "SELECT OrderNummer, DebiteurNummer, AfleverDatum, LumDebiteurNaam, LumDebiteurNaam2, "
                            "LumDebiteurAdres, LumDebiteurPostcode, LumDebiteurWoonplaats FROM ordhg "
                            "WHERE Status = 2 AND FaktuurKode = $1 ORDER BY Status, FaktuurKode, DebiteurNummer, OrderNummer");
    // __rid plays the part that rowid has in SQLite: read with the line, and given back as the key
    // of its update.
    raw.prepare("l", "SELECT __rid, RegelNummer, ArtikelKode, Aantal, Prijs, Korting, BTW, Type, BRCKode, "
                     "ArtikelOmschrijving, Opmerking FROM ordrg WHERE OrderNummer = $1 ORDER BY RegelNummer, ArtikelKode");
    raw.prepare("ul", "UPDATE ordrg SET Status = 3, FaktuurNummer = $1 WHERE __rid = $2");
    raw.prepare("uh", "UPDATE ordhg SET Status = 3 WHERE OrderNummer = $1");
    raw.prepare("nr", "UPDATE fkrnum SET LaatsteFaktuurNummer = $1");
    raw.prepare("po", "INSERT INTO fkrvrzpo (FaktuurNummer, OrderNummer, RegelNummer, ArtikelKode, DebiteurNummer, "
                      "DebiteurNaam, DebiteurNaam2, DebiteurAdres, DebiteurPlaats, BTW, OrderDatum, ArtikelOmschrijving, "
                      "Prijs, Aantal, Korting, NettoBedrag, KortingsBedrag) "
                      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)");
    raw.prepare("samen", week ? "INSERT INTO fkrwk (FaktuurNummer, ArtikelKode, DebiteurNummer, DebiteurNaam, DebiteurNaam2, "
                                "DebiteurAdres, DebiteurPlaats, ArtikelOmschrijving, Prijs, BTW, Korting, NettoBedrag, "
                                "Kortingsbedrag, AantalTotaal, WeekNummer, AantalKolom1, AantalKolom2, AantalKolom3, "
                                "AantalKolom4, AantalKolom5, AantalKolom6, AantalKolom7) VALUES ($1, $2, $3, $4, $5, $6, $7, "
                                "$8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22)"
                              : "INSERT INTO fkrvrzpa (FaktuurNummer, ArtikelKode, DebiteurNummer, DebiteurNaam, "
                                "DebiteurNaam2, DebiteurAdres, DebiteurPlaats, ArtikelOmschrijving, Prijs, BTW, Korting, "
                                "NettoBedrag, Kortingsbedrag, Aantal) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                                "$12, $13, $14)");
    const auto tekst = [](const PGresult *r, int i, int c) {
        return PQgetisnull(r, i, c) ? QByteArray() : QByteArray(PQgetvalue(r, i, c), PQgetlength(r, i, c));
    };
    // Turns an empty text into a null QByteArray, the same form in which tekst returns a NULL
    // field.
    const auto blanco = [](const QByteArray &x) { return x.isEmpty() ? QByteArray() : x; };
    // With 17 digits a double survives the trip as text unchanged, so the stored amounts don't
    // differ from the computed ones through their notation.
    const auto getal = [](double d) { return QByteArray::number(d, 'g', 17); };
    std::vector<RawKop> koppen;
    PGresult *h = raw.run("h", {QByteArray::number(kind)});
    for (int i = 0; i < PQntuples(h); ++i)
        koppen.push_back({std::atoi(PQgetvalue(h, i, 0)), std::atoi(PQgetvalue(h, i, 1)), tekst(h, i, 2), tekst(h, i, 3),
                          tekst(h, i, 4), tekst(h, i, 5), (tekst(h, i, 6) + ' ' + tekst(h, i, 7)).trimmed()});
    PQclear(h);
    std::map<RijSleutel, RawRij> rijen;
    std::vector<RijSleutel> volgorde;
    // Both counters are read before the loop and the higher one counts, as in the sqlite3 walk.
    // From then on the number is kept in memory and only written.
    int nummer = int(Getal(raw, "SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum")), vorige = -1, lijnen = 0;
    nummer = std::max(nummer, int(Getal(lijst, "SELECT LaatsteFaktuurNummer FROM bdrksn WHERE Nummer = 1")));
    for (const RawKop &k : koppen) {
        if (k.klant != vorige)
            schrijf("nr", {QByteArray::number(++nummer)});
        vorige = k.klant;
        const int dag = 6 - int(QDate::fromString(QString::fromLatin1(k.datum), Qt::ISODate).daysTo(QDate(2026, 12, 31)));
        // The whole result is in memory at the client before the loop starts, so the updates sent
        // for these lines can't affect it.
        PGresult *l = raw.run("l", {QByteArray::number(k.order)});
        for (int i = 0; i < PQntuples(l); ++i) {
            ++lijnen;
            schrijf("ul", {QByteArray::number(nummer), tekst(l, i, 0)});
            const double teken = tekst(l, i, 8) == "C" ? -1 : 1;
            const double aantal = std::strtod(PQgetvalue(l, i, 3), nullptr) * teken,
                         prijs = std::strtod(PQgetvalue(l, i, 4), nullptr);
            const bool metKorting = !PQgetisnull(l, i, 5);
            // libpq returns an empty string for a NULL field, which strtod reads as 0; metKorting
            // above keeps the difference.
            const double korting = std::strtod(PQgetvalue(l, i, 5), nullptr);
            if (kind == 2) {
                const QByteArray opmerking = tekst(l, i, 10);
                schrijf("po", {QByteArray::number(nummer), QByteArray::number(k.order), tekst(l, i, 1), tekst(l, i, 2),
                               QByteArray::number(k.klant), blanco(k.naam), blanco(k.naam2), blanco(k.adres.left(37)),
                               blanco(k.plaats), tekst(l, i, 6), blanco(k.datum),
                               opmerking.isEmpty() ? tekst(l, i, 9) : opmerking, getal(prijs), getal(aantal),
                               tekst(l, i, 5), getal(aantal * prijs * (100 - korting) / 100),
                               getal(aantal * prijs * korting / 100)});
                continue;
            }
            // The key must be built exactly as in the sqlite3 walk. Another rounding here would
            // merge other rows, and the counts of the sides would no longer agree.
            const auto sleutel = std::tuple(nummer, std::atoi(PQgetvalue(l, i, 2)), std::round(prijs * 1000) / 1000,
                                            metKorting, korting);
            auto it = rijen.find(sleutel);
            if (it == rijen.end()) {
                it = rijen.emplace(sleutel, RawRij{&k, tekst(l, i, 9), tekst(l, i, 6), prijs, 0, {}, metKorting, korting})
                         .first;
                volgorde.push_back(sleutel);
            }
            it->second.aantal += aantal;
            if (dag >= 0 && dag < 7)
                it->second.kolom[dag] += aantal;
        }
        PQclear(l);
        schrijf("uh", {QByteArray::number(k.order)});
    }
    for (const auto &sleutel : volgorde) {
        const RawRij &r = rijen.at(sleutel);
        std::vector<QByteArray> p = {QByteArray::number(std::get<0>(sleutel)), QByteArray::number(std::get<1>(sleutel)),
                                     QByteArray::number(r.kop->klant), blanco(r.kop->naam), blanco(r.kop->naam2),
                                     blanco(r.kop->adres.left(37)), blanco(r.kop->plaats), blanco(r.omschrijving),
                                     getal(r.prijs), blanco(r.btw), r.metKorting ? getal(r.korting) : QByteArray(),
                                     getal(r.aantal * r.prijs * (100 - r.korting) / 100),
                                     getal(r.aantal * r.prijs * r.korting / 100), getal(r.aantal)};
        // The parameters are positional: the week number becomes $15 and the days $16 to $22. A
        // day without quantity still needs its null entry, or the later days would move up a
        // column.
        if (week) {
            p.push_back("53");
            for (int i = 0; i < 7; ++i)
                p.push_back(r.kolom[i] != 0 ? getal(r.kolom[i]) : QByteArray());
        }
        schrijf("samen", p);
    }
    raw.exec("COMMIT");
    // The names of prepared statements live as long as the connection, and the next round prepares
    // the same ones again; PostgreSQL would refuse a name that still exists.
    raw.exec("DEALLOCATE ALL");
    // The company list follows the number after the commit, as the print's does.
    lijst.exec("UPDATE bdrksn SET LaatsteFaktuurNummer = " + QByteArray::number(nummer) + " WHERE Nummer = 1");
    return lijnen;
}

} // namespace server

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the databases and raw connections, so it is destroyed after them: the folder
    // is removed only when nothing has its files open any more.
    QTemporaryDir map;
    const QString root = map.path();
    MaakGegevens(root);
    const QString bedrijfsMap = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));

    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    // Record locks and exclusive opens as in the program: the print checks
    // each block's records free and opens its work table alone.
    sessie.setLockManager(&db::RegistryLockManager::instance());
    db::Database bedrijf(&sessie, QStringLiteral("ZarnDatabase"));
    bedrijf.setPath(bedrijfsMap);
    bedrijf.open();
    db::Database bedrijven(&sessie, QStringLiteral("ZarnBedrijfDatabase"));
    bedrijven.setPath(core::dataFolder(root));
    bedrijven.open();
    bench::Raw raw(bedrijfsMap);
    bench::Raw lijst(core::dataFolder(root));
    // Gives the first round the same start as the later ones, which each follow a reset.
    TerugNaarTwee(raw, lijst);

    // On the server: the same company, and raw libpq beside it.
    const QString pg = qEnvironmentVariable("BENCH_PG");
    const QString plaats = QLatin1String(db::backend::kServerPrefix) + pg;
    if (!pg.isEmpty())
        server::MaakGegevens(pg);
    // Declared in every run but given a path and opened only when BENCH_PG is set.
    db::Database serverBedrijf(&sessie, QStringLiteral("ServerBedrijf"));
    db::Database serverBedrijven(&sessie, QStringLiteral("ServerBedrijven"));
    std::unique_ptr<server::Pg> pgRaw, pgLijst;
    if (!pg.isEmpty()) {
        serverBedrijf.setPath(plaats + QString::fromUtf8(server::In(server::kBedrijf)));
        serverBedrijf.open();
        serverBedrijven.setPath(plaats + QString::fromUtf8(server::In(server::kLijst)));
        serverBedrijven.open();
        pgRaw = std::make_unique<server::Pg>(pg.toUtf8() + server::In(server::kBedrijf));
        pgLijst = std::make_unique<server::Pg>(pg.toUtf8() + server::In(server::kLijst));
        server::TerugNaarTwee(*pgRaw, *pgLijst);
        std::printf("on the server: 'engine' the run on the server, 'raw' raw libpq; then 'engine' the run on the "
                    "server, 'raw' the run on SQLite\n");
    }

    const bool rauwZonderPijp = qgetenv("BENCH_RAW") == "plain";
    const int rondes = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    const bool alleenEngine = qgetenv("BENCH_SIDE") == "engine";
    bench::Beurten::printKop(rondes);
    // The kind number ties the engine's choice to the FaktuurKode that Kind gave the orders.
    // RawWalk also tests for kind 2 itself, so the numbers can't be changed here alone.
    const struct { invoicing::FaktuurSoort soort; int kind; const char *naam; } soorten[] = {
        {invoicing::FaktuurSoort::Week, 1, "week"},
        {invoicing::FaktuurSoort::PerOrder, 2, "per order"},
        {invoicing::FaktuurSoort::PerArtikel, 3, "per article"},
    };
    // BENCH_ONLY=week|order|article runs one kind (for a profiler).
    const QByteArray alleen = qgetenv("BENCH_ONLY");
    // Once set, it ends the rounds of the current kind and skips the remaining kinds, and it
    // becomes the exit code.
    bool fout = false;
    for (const auto &s : soorten) {
        // Matches a part of the name, so "order" finds "per order" and "article" finds "per
        // article".
        if (!alleen.isEmpty() && !QByteArray(s.naam).contains(alleen))
            continue;
        const bool week = s.soort == invoicing::FaktuurSoort::Week;
        const QByteArray werkTabel = invoicing::WerkTabelNaam(s.soort).toUtf8();
        bench::Beurten beurten, tegenSqlite;
        Werk engineWerk, rauwWerk;
        quint64 rondreizen = 0; // the server run's round trips (both databases)
        // Exactly one of the two round loops runs, depending on whether BENCH_PG is set.
        for (int ronde = 0; ronde < rondes && !fout && !pg.isEmpty(); ++ronde) {
            // The server's run, raw libpq, and the SQLite run, in turns.
            invoicing::FaktuurLoop serverLoop(serverBedrijf, serverBedrijven, 1);
            serverLoop.Selectie.TotEnMet = QDate(2026, 12, 31);
            serverLoop.Selectie.WeekNummer = 53;
            // The engine uses two connections, the company's and the company list's, and a wait on
            // either belongs to the run. The count is taken as a difference around the run,
            // outside the timed part, and each round overwrites it, so the printed number is that
            // of the last round.
            const auto wachten = [&] {
                return db::backend::serverRoundTrips(serverBedrijf.connection()) +
                       db::backend::serverRoundTrips(serverBedrijven.connection());
            };
            const quint64 voor = wachten();
            beurten.engine([&] { serverLoop.Afdrukken(s.soort); });
            rondreizen = wachten() - voor;
            // The comparison with SQLite has this same server run as its engine side, so it takes
            // the measurement over instead of running the print again.
            tegenSqlite.engineZoals(beurten);
            // The order matters: first count the work, then empty the work table and put the
            // orders back. After the reset there would be nothing left to compare.
            engineWerk = server::Tel(*pgRaw, s.kind, werkTabel, week);
            serverLoop.LeegWerkTabel();
            server::TerugNaarTwee(*pgRaw, *pgLijst);
            if (alleenEngine)
                continue;
            int lijnen = 0;
            beurten.rauw([&] { lijnen = server::RawWalk(*pgRaw, *pgLijst, s.kind, week, rauwZonderPijp); });
            rauwWerk = server::Tel(*pgRaw, s.kind, werkTabel, week);
            server::TerugNaarTwee(*pgRaw, *pgLijst);
            // Equal counts alone would also pass if both sides had done nothing. So the raw side
            // must have walked at least one line, found exactly that many moved lines in the
            // table, and written amounts that don't add up to zero.
            fout = !bench::ZelfdeWerk(s.naam, engineWerk, rauwWerk,
                                      rauwWerk.regels == lijnen && lijnen > 0 && rauwWerk.centen != 0);
            invoicing::FaktuurLoop loop(bedrijf, bedrijven, 1);
            loop.Selectie.TotEnMet = QDate(2026, 12, 31);
            loop.Selectie.WeekNummer = 53;
            tegenSqlite.rauw([&] { loop.Afdrukken(s.soort); });
            const Werk sqliteWerk = Tel(raw, s.kind, werkTabel, week);
            loop.LeegWerkTabel();
            TerugNaarTwee(raw, lijst);
            // Keeps a difference found earlier in this round; if there was one, this comparison is
            // skipped.
            fout = fout || !bench::ZelfdeWerk(s.naam, engineWerk, sqliteWerk, true);
        }
        for (int ronde = 0; ronde < rondes && !fout && pg.isEmpty(); ++ronde) {
            invoicing::FaktuurLoop loop(bedrijf, bedrijven, 1);
            loop.Selectie.TotEnMet = QDate(2026, 12, 31);
            loop.Selectie.WeekNummer = 53;
            beurten.engine([&] { loop.Afdrukken(s.soort); });
            engineWerk = Tel(raw, s.kind, werkTabel, week);
            loop.LeegWerkTabel();
            TerugNaarTwee(raw, lijst);
            if (alleenEngine)
                continue;
            int lijnen = 0;
            beurten.rauw([&] { lijnen = RawWalk(raw, lijst, s.kind, week); });
            rauwWerk = Tel(raw, s.kind, werkTabel, week);
            TerugNaarTwee(raw, lijst);
            fout = !bench::ZelfdeWerk(s.naam, engineWerk, rauwWerk,
                                      rauwWerk.regels == lijnen && lijnen > 0 && rauwWerk.centen != 0);
        }
        // After a difference no times are printed for the kind, since the two sides did not do the
        // same work.
        if (fout)
            break;
        beurten.print(s.naam, engineWerk.koppen, engineWerk.regels);
        if (!pg.isEmpty()) {
            tegenSqlite.print(s.naam, engineWerk.koppen, engineWerk.regels);
            std::printf("  the server run waited %llu round trips (%.2f an order)\n", (unsigned long long)rondreizen,
                        engineWerk.koppen ? double(rondreizen) / double(engineWerk.koppen) : 0.0);
        }
        // One print is enough for the sides because they were found equal; with only the engine
        // run there was nothing to compare, and "both" would not be true.
        if (!alleenEngine)
            engineWerk.Print("both");
    }
    return fout ? 1 : 0;
}
