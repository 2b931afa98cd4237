// Processing a year of a bakery of 300 customers (75,000 printed orders of
// 10 lines, 750,000 lines; a third of the customers per invoice kind: week,
// per order, per article; invoices one per customer per week) with the
// bookkeeping link active, beside a raw sqlite3 version of the same reads
// and writes (statuses, statistics, register, outbox) with prepared
// statements in one transaction that commits, as the processing's does.
// Engine and raw side run in turns, three rounds; each side's work is
// checked against the other's (headers and lines moved, statistics,
// register and outbox rows and their cents) and a difference fails the
// bench. Prints per kind the medians of both sides' times and of the
// ratios of each round's pair (of the clock, and of this thread's
// processor time, which load on a shared machine disturbs less); then the transfer of the outbox to the
// bookkeeping folder and the clean-up, once.
//   bench_post           (BENCH_ONLY=week|order|article, BENCH_ROUNDS=n,
//                         BENCH_SIDE=engine for a profiler)

#include "programmaroot.h"
#include "beurten.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "invoicing/invoicetables.h"
#include "invoicing/verwerking/lumoverboeking.h"
#include "invoicing/verwerking/verwerkloop.h"
#include "orders/ordertables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Kind and MaakGegevens work from these sizes. 300 customers times 250 orders gives 75,000
// headers, times 10 lines gives 750,000 lines. Kind needs kKlanten divisible by three for equal
// shares.
constexpr int kKlanten = 300;
constexpr int kOrdersPerKlant = 250;
constexpr int kRegels = 10;
const char *const kGroepen[] = {"BRD", "GEB", "BNK", "DIV"};

// Integer division cuts the customers into three blocks: 1 to 100 give 1, 101 to 200 give 2, 201
// to 300 give 3. Customer 100 gives 297 / 300 = 0, plus 1; customer 101 gives 300 / 300 = 1, plus
// 1. The result is stored as FaktuurKode and must agree with the kind column of the table in main.
int Kind(int klant) { return (klant - 1) * 3 / kKlanten + 1; }

// Builds the company tables and the bookkeeping folder through the db layer, then fills customers,
// headers and lines over a raw connection. Orders and lines go in with status 3, which is the
// status the raw header queries select.
void MaakGegevens(const QString &root, const QString &lumMap)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    // RawSchrijven repeats these settings as literals: the rates 21 and 9 and the accounts 1000,
    // 1510 and 1520. A change here has to be made there too, or the two sides no longer compute
    // the same postings.
    bench::MaakBedrijf(root, d, c, [](db::Table &t) {
        t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
        t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(9);
        t.fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).setAsString(QStringLiteral("J"));
        t.fieldByName(QStringLiteral("GBNummerKas")).setAsInteger(1000);
        t.fieldByName(QStringLiteral("GBNummerBTWHoog")).setAsInteger(1510);
        t.fieldByName(QStringLiteral("GBNummerBTWLaag")).setAsInteger(1520);
    });
    d.close();
    db::Database lum(&s, QStringLiteral("Lum"));
    QDir().mkpath(lumMap);
    lum.setPath(lumMap);
    lum.open();
    core::createMissingTables(lum, c, core::TableFolder::Bookkeeping);
    lum.close();

    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    // One transaction around all the inserts; without it SQLite would commit each of the more than
    // 800,000 rows by itself.
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *k = raw.prepare("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, BTWPlichtig, OpBakmatrix, "
                                  "KortingKeuze) VALUES (?, 'Bakkerij', 'J', 'N', 'J')");
    for (int i = 1; i <= kKlanten; ++i) {
        sqlite3_bind_int(k, 1, i);
        sqlite3_step(k);
        sqlite3_reset(k);
    }
    sqlite3_finalize(k);
    sqlite3_stmt *h = raw.prepare("INSERT INTO ordhg (OrderNummer, DebiteurNummer, Status, FaktuurKode, KortingKeuze, "
                                  "OrderDatum, AfleverDatum, LumDebiteurNaam, LumDebiteurAdres, LumDebiteurPostcode, "
                                  "LumDebiteurWoonplaats) VALUES (?, ?, 3, ?, 'J', ?, ?, 'Bakkerij', 'Dorpsstraat 1', "
                                  "'3500 AA', 'Utrecht')");
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, Aantal, Prijs, "
                                  "Korting, BTW, BRCKode, Status, FaktuurNummer, ArtikelOmschrijving, ArtikelGroepKode, "
                                  "RekeningNrOmzet, DebiteurNummer) "
                                  "VALUES (?, ?, ?, 'N', 2, ?, ?, ?, 'B', 3, ?, 'Brood', ?, ?, ?)");
    const QDate begin(2026, 1, 1);
    int order = 0;
    for (int klant = 1; klant <= kKlanten; ++klant)
        for (int i = 0; i < kOrdersPerKlant; ++i) {
            ++order;
            const QByteArray kode = QByteArray::number(Kind(klant));
            // Spreads a customer's orders evenly over the year: order 0 falls on 1 January, order
            // 249 on day 249 * 364 / 250 = 362, which is 29 December. The dates are stored as ISO
            // text, so the BETWEEN in the week query compares them in calendar order.
            const QDate dag = begin.addDays(i * 364 / kOrdersPerKlant);
            const QByteArray datum = dag.toString(Qt::ISODate).toUtf8();
            // One number per customer per week, 52 numbers reserved for each customer. Customer 1
            // has 10000 to 10051 and customer 2 starts at 10052. The last day used, 362, gives
            // week 362 / 7 = 51, so numbers of neighbouring customers never overlap.
            const int faktuur = 10000 + (klant - 1) * 52 + int(begin.daysTo(dag) / 7);
            sqlite3_bind_int(h, 1, order);
            sqlite3_bind_int(h, 2, klant);
            sqlite3_bind_text(h, 3, kode.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(h, 4, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(h, 5, datum.constData(), -1, SQLITE_TRANSIENT);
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
                sqlite3_bind_text(r, 6, l % 5 == 0 ? "H" : "L", -1, SQLITE_STATIC);
                sqlite3_bind_int(r, 7, faktuur);
                sqlite3_bind_text(r, 8, kGroepen[l % 4], -1, SQLITE_STATIC);
                // The ten lines fall on three turnover accounts, 8000 to 8002, so a journal that
                // sums per account gets three turnover rows for each order.
                sqlite3_bind_int(r, 9, 8000 + l % 3);
                sqlite3_bind_int(r, 10, klant);
                sqlite3_step(r);
                sqlite3_reset(r);
            }
        }
    sqlite3_finalize(h);
    sqlite3_finalize(r);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The kind's printed headers in customer order; the week's seven days by
// their index on the delivery date.
const char *kKoppen = "SELECT OrderNummer, DebiteurNummer, AfleverDatum FROM ordhg INDEXED BY "
                      "\"ordhg.OpStatusFaktuurDebiteur\" WHERE Status = 3 AND FaktuurKode = ? "
                      "ORDER BY Status, FaktuurKode, DebiteurNummer";
// With the dates of MaakGegevens this finds four orders per customer, on days 358, 359, 361 and
// 362 of the year, or 400 orders for the 100 week customers. All four lie in week 51 and share one
// invoice number. The last date must equal the TotEnMet set in main. INDEXED BY makes the prepare
// fail if the index is missing, instead of quietly choosing another plan.
const char *kWeekKoppen = "SELECT OrderNummer, DebiteurNummer, AfleverDatum FROM ordhg INDEXED BY "
                          "\"ordhg.OpStatusFaktuurAfleverDatum\" WHERE Status = 3 AND FaktuurKode = ? "
                          "AND AfleverDatum BETWEEN '2026-12-25' AND '2026-12-31' ORDER BY DebiteurNummer, OrderNummer";

// The raw writes: the same reads; each line and header to status 4; the
// statistics and register rows summed in memory, looked up and written once;
// per order its customer row and a journal row per turnover account, cash
// and VAT into the outbox. In one transaction, committed.
void RawSchrijven(bench::Raw &raw, int kind, bool week)
{
    // IMMEDIATE takes the write lock at the start, so the transaction does not begin as a reader
    // and then have to upgrade its lock at the first update.
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *h = raw.prepare(week ? kWeekKoppen : kKoppen);
    sqlite3_stmt *l = raw.prepare("SELECT rowid, ArtikelGroepKode, Aantal, Prijs, Korting, BTW, FaktuurNummer, "
                                  "RekeningNrOmzet FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode");
    sqlite3_stmt *ul = raw.prepare("UPDATE ordrg SET Status = 4 WHERE rowid = ?");
    sqlite3_stmt *uh = raw.prepare("UPDATE ordhg SET Status = 4 WHERE OrderNummer = ?");
    sqlite3_stmt *uit = raw.prepare("INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, "
                                    "rekeningnummer, Type, Bedrag, BedrExclBtw, BTWH, BTWL, BedrInclBtw) "
                                    "VALUES (?, ?, ?, ?, ?, '2027-01-05', ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *zs = raw.prepare("SELECT Aantal, Bedrag FROM omzstat WHERE DebiteurNummer = ? AND "
                                   "ArtikelgroepKode = ? AND Datum = '2027-01-05'");
    sqlite3_stmt *is = raw.prepare("INSERT INTO omzstat (DebiteurNummer, ArtikelgroepKode, Datum, DebiteurNaam, "
                                   "Aantal, Bedrag) VALUES (?, ?, '2027-01-05', 'Bakkerij', ?, ?)");
    sqlite3_stmt *zr = raw.prepare("SELECT BedragNetto FROM ftrrgr WHERE FaktuurNummer = ?");
    sqlite3_stmt *ir = raw.prepare("INSERT INTO ftrrgr (FaktuurNummer, DebiteurNummer, DebiteurNaam, BedragNetto, "
                                   "BedragKorting, BedragBTWHoog, BedragBTWLaag, BedragBruto, FaktuurDatum) "
                                   "VALUES (?, ?, 'Bakkerij', ?, 0, ?, ?, ?, '2027-01-05')");
    const QByteArray kode = QByteArray::number(kind);
    sqlite3_bind_text(h, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    // The headers are read to the end before anything is written. The loop below changes Status,
    // which the header query selects on, and SQLite does not define whether a row changed during a
    // running select still turns up in it.
    std::vector<std::pair<int, int>> koppen;
    while (sqlite3_step(h) == SQLITE_ROW)
        koppen.emplace_back(sqlite3_column_int(h, 0), sqlite3_column_int(h, 1));
    // Totals for the whole run, keyed by customer and article group: quantity and amount. 100
    // customers with four groups each come to 400 rows, however many orders they have.
    std::map<std::pair<int, std::string>, std::pair<double, double>> stat;
    // Totals per invoice number: customer, net, VAT and gross. Orders of the same customer in the
    // same week add to one entry.
    std::map<int, std::tuple<int, double, double, double>> reg;
    // Writes one outbox row. SQLite copies rek, which may be a temporary of the caller; soort and
    // type are bound without a copy, so callers must pass text that outlives the binding, as the
    // literals here do.
    auto schrijfUit = [&](int faktnr, int order, int volgnr, const char *soort, int klant, const QByteArray &rek,
                          const char *type, double bedrag, double netto, double hoog, double laag, double bruto) {
        sqlite3_bind_int(uit, 1, faktnr);
        sqlite3_bind_int(uit, 2, order);
        sqlite3_bind_int(uit, 3, volgnr);
        sqlite3_bind_text(uit, 4, soort, -1, SQLITE_STATIC);
        sqlite3_bind_int(uit, 5, klant);
        sqlite3_bind_text(uit, 6, rek.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(uit, 7, type, -1, SQLITE_STATIC);
        sqlite3_bind_double(uit, 8, bedrag);
        sqlite3_bind_double(uit, 9, netto);
        sqlite3_bind_double(uit, 10, hoog);
        sqlite3_bind_double(uit, 11, laag);
        sqlite3_bind_double(uit, 12, bruto);
        sqlite3_step(uit);
        sqlite3_reset(uit);
    };
    for (const auto &[order, klant] : koppen) {
        sqlite3_bind_int(l, 1, order);
        double netto = 0, hoog = 0, laag = 0;
        int faktnr = 0;
        std::vector<std::pair<QByteArray, double>> journaal;
        while (sqlite3_step(l) == SQLITE_ROW) {
            sqlite3_bind_int64(ul, 1, sqlite3_column_int64(l, 0));
            sqlite3_step(ul);
            sqlite3_reset(ul);
            const double a = sqlite3_column_double(l, 2) * sqlite3_column_double(l, 3)
                * (100 - sqlite3_column_double(l, 4)) / 100;
            auto &s = stat[{klant, reinterpret_cast<const char *>(sqlite3_column_text(l, 1))}];
            s.first += sqlite3_column_double(l, 2);
            // Rounded per line, before summing; netto, the VAT bases and the journal keep the
            // unrounded amount. Rounding the sum instead could shift the cents that Tel compares.
            s.second += std::round(a * 100) / 100; // the statistics sum amounts in cents
            netto += a;
            (sqlite3_column_text(l, 5)[0] == 'H' ? hoog : laag) += a;
            // The number of the last line read stands for the whole order, which works because
            // MaakGegevens gives all lines of an order the same invoice number.
            faktnr = sqlite3_column_int(l, 6);
            // One posting per account, as the journal row sums them.
            const QByteArray rek = QByteArray::number(sqlite3_column_int(l, 7));
            // Accounts stay in the order in which the lines first name them, here 8001, 8002,
            // 8000, and that order sets their sequence numbers in the outbox.
            auto j = std::find_if(journaal.begin(), journaal.end(), [&](const auto &p) { return p.first == rek; });
            if (j == journaal.end())
                journaal.emplace_back(rek, a);
            else
                j->second += a;
        }
        // The statement must be reset before the next order number can be bound; SQLite refuses a
        // bind on a statement that has been stepped and not reset.
        sqlite3_reset(l);
        // One order of the test data: net 26.72, of which 5.60 at the high rate and 21.12 at the
        // low. VAT is 1.176 and 1.9008, gross 29.7968.
        const double btwH = hoog * 21 / 100, btwL = laag * 9 / 100, bruto = netto + btwH + btwL;
        schrijfUit(faktnr, order, 0, "D", klant, {}, "", 0, netto, btwH, btwL, bruto);
        int volgnr = 0;
        // Sequence numbers run on from the customer row's 0: three turnover rows, then cash and
        // the two VAT rows, so seven outbox rows per order. The cash debit equals the credits:
        // 10.665 + 8.555 + 7.50 + 1.176 + 1.9008 = 29.7968.
        for (const auto &[rek, a] : journaal)
            schrijfUit(faktnr, order, ++volgnr, "G", klant, rek, "C", a, 0, 0, 0, 0);
        schrijfUit(faktnr, order, ++volgnr, "G", klant, "1000", "D", bruto, 0, 0, 0, 0);
        schrijfUit(faktnr, order, ++volgnr, "G", klant, "1510", "C", btwH, 0, 0, 0, 0);
        schrijfUit(faktnr, order, ++volgnr, "G", klant, "1520", "C", btwL, 0, 0, 0, 0);
        auto &r = reg[faktnr];
        std::get<0>(r) = klant;
        std::get<1>(r) += netto;
        std::get<2>(r) += btwH + btwL;
        std::get<3>(r) += bruto;
        sqlite3_bind_int(uh, 1, order);
        sqlite3_step(uh);
        sqlite3_reset(uh);
    }
    // The row looked up is not used and the insert follows in any case. That holds only while
    // omzstat is empty at the start of a run, which TerugNaarDrie takes care of; the register loop
    // below relies on the same for ftrrgr.
    for (const auto &[sleutel, s] : stat) {
        sqlite3_bind_int(zs, 1, sleutel.first);
        sqlite3_bind_text(zs, 2, sleutel.second.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(zs);
        sqlite3_reset(zs);
        sqlite3_bind_int(is, 1, sleutel.first);
        sqlite3_bind_text(is, 2, sleutel.second.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(is, 3, s.first);
        sqlite3_bind_double(is, 4, s.second);
        sqlite3_step(is);
        sqlite3_reset(is);
    }
    for (const auto &[nummer, r] : reg) {
        sqlite3_bind_int(zr, 1, nummer);
        sqlite3_step(zr);
        sqlite3_reset(zr);
        sqlite3_bind_int(ir, 1, nummer);
        sqlite3_bind_int(ir, 2, std::get<0>(r));
        sqlite3_bind_double(ir, 3, std::get<1>(r));
        sqlite3_bind_double(ir, 4, std::get<2>(r));
        sqlite3_bind_double(ir, 5, 0);
        sqlite3_bind_double(ir, 6, std::get<3>(r));
        sqlite3_step(ir);
        sqlite3_reset(ir);
    }
    for (sqlite3_stmt *st : {h, l, ul, uh, uit, zs, is, zr, ir})
        sqlite3_finalize(st);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// What a side did, to compare.
struct Werk {
    qint64 koppen = 0, regels = 0, statistiek = 0, statistiekCenten = 0, registerRijen = 0, registerCenten = 0,
           uitvoer = 0, uitvoerCenten = 0;
    // Compares all eight counts. A field added to Werk joins the comparison by itself, so Tel has
    // to fill it for both sides.
    bool operator==(const Werk &) const = default;
    void Print(const char *wie) const
    {
        std::printf("  %-6s headers %lld, lines %lld, statistics rows %lld (cents %lld), register rows %lld (cents "
                    "%lld), outbox rows %lld (cents %lld)\n",
                    wie, koppen, regels, statistiek, statistiekCenten, registerRijen, registerCenten, uitvoer,
                    uitvoerCenten);
    }
};

// Headers and lines are counted for one kind, but statistics, register and outbox over their whole
// tables. Those six figures describe a single run only if the tables were emptied before it.
// Amounts are rounded to cents per row and summed as integers, so the order of adding does not
// matter.
Werk Tel(bench::Raw &raw, int kind)
{
    Werk w;
    w.koppen = bench::Getal(raw, "SELECT COUNT(*) FROM ordhg WHERE Status = 4 AND FaktuurKode = ?", kind);
    w.regels = bench::Getal(raw, "SELECT COUNT(*) FROM ordrg l JOIN ordhg h ON h.OrderNummer = l.OrderNummer "
                          "WHERE l.Status = 4 AND h.FaktuurKode = ?", kind);
    w.statistiek = bench::Getal(raw, "SELECT COUNT(*) FROM omzstat");
    w.statistiekCenten = bench::Getal(raw, "SELECT SUM(CAST(round(Bedrag * 100) AS INTEGER)) FROM omzstat");
    w.registerRijen = bench::Getal(raw, "SELECT COUNT(*) FROM ftrrgr");
    w.registerCenten = bench::Getal(raw, "SELECT SUM(CAST(round(BedragBruto * 100) AS INTEGER)) FROM ftrrgr");
    w.uitvoer = bench::Getal(raw, "SELECT COUNT(*) FROM fkrlum");
    // Debits and credits are added alike, so this is a check sum and not a balance. The coalesce
    // keeps a row with one NULL amount from dropping out of the sum.
    w.uitvoerCenten = bench::Getal(raw, "SELECT SUM(CAST(round(coalesce(Bedrag, 0) * 100 + coalesce(BedrInclBtw, 0) * 100) "
                                 "AS INTEGER)) FROM fkrlum");
    return w;
}

// Every order back in status 3; statistics, register and outbox empty.
void TerugNaarDrie(bench::Raw &raw)
{
    sqlite3_exec(raw.h,
                 "BEGIN; UPDATE ordhg SET Status = 3; UPDATE ordrg SET Status = 3; DELETE FROM omzstat; "
                 "DELETE FROM ftrrgr; DELETE FROM fkrlum; COMMIT",
                 nullptr, nullptr, nullptr);
}

// Runs a count that takes no kind; the type of the second argument picks between the two
// overloads.
int Tel(bench::Raw &raw, const char *sql)
{
    return int(bench::Getal(raw, sql));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir map;
    const QString root = map.path();
    const QString lumMap = QDir(root).filePath(QStringLiteral("Lum/Data/1"));
    MaakGegevens(root, lumMap);
    const QString bedrijfsMap = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));

    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database bedrijf(&sessie, QStringLiteral("ZarnDatabase"));
    bedrijf.setPath(bedrijfsMap);
    bedrijf.open();
    db::Database bedrijven(&sessie, QStringLiteral("ZarnBedrijfDatabase"));
    bedrijven.setPath(core::dataFolder(root));
    bedrijven.open();
    db::Database lum(&sessie, QStringLiteral("Lum"));
    lum.setPath(lumMap);
    lum.open();
    // A second connection on the same company folder as bedrijf. Each side must have committed
    // before the counts and the reset on this connection can see its work.
    bench::Raw raw(bedrijfsMap);

    invoicing::VerwerkLoop loop(bedrijf, bedrijven, 1);
    // These two dates are also literals in the raw SQL: the end of the week query and the date of
    // the statistics, register and outbox rows. Tel compares counts and cents only, so a different
    // invoice date would go unnoticed.
    loop.Selectie.TotEnMet = QDate(2026, 12, 31);
    loop.Instellingen.Faktuurdatum = QDate(2027, 1, 5);
    loop.LumActief = true;

    // A value that is not a number reads as 0, and then no round is run.
    const int rondes = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    const bool alleenEngine = qgetenv("BENCH_SIDE") == "engine";
    const QByteArray alleen = qgetenv("BENCH_ONLY");
    bench::Beurten::printKop(rondes);
    const struct { invoicing::FaktuurSoort soort; int kind; const char *naam; } soorten[] = {
        {invoicing::FaktuurSoort::Week, 1, "week"},
        {invoicing::FaktuurSoort::PerOrder, 2, "per order"},
        {invoicing::FaktuurSoort::PerArtikel, 3, "per article"},
    };
    bool fout = false;
    for (const auto &s : soorten) {
        // Matches any part of the name: "order" selects "per order", while "per" would select both
        // that and "per article".
        if (!alleen.isEmpty() && !QByteArray(s.naam).contains(alleen))
            continue;
        const bool week = s.soort == invoicing::FaktuurSoort::Week;
        bench::Beurten beurten;
        Werk engineWerk, rauwWerk;
        for (int ronde = 0; ronde < rondes && !fout; ++ronde) {
            beurten.engine([&] { loop.Verwerken(s.soort); });
            // Counting comes before the reset, which wipes what is counted. The reset in turn
            // comes before the other side's run, so that both start from the same status 3 orders
            // and empty tables. Both steps stay outside the timed calls.
            engineWerk = Tel(raw, s.kind);
            TerugNaarDrie(raw);
            if (alleenEngine)
                continue;
            beurten.rauw([&] { RawSchrijven(raw, s.kind, week); });
            rauwWerk = Tel(raw, s.kind);
            TerugNaarDrie(raw);
            // Two sides that did nothing would also be equal, so the last argument asks as well
            // for lines moved and a nonzero outbox sum.
            fout = !bench::ZelfdeWerk(s.naam, engineWerk, rauwWerk, rauwWerk.regels > 0 && rauwWerk.uitvoerCenten != 0);
        }
        if (fout)
            break;
        beurten.print(s.naam, engineWerk.koppen, engineWerk.regels);
        if (!alleenEngine)
            engineWerk.Print("both");
    }
    // A run limited to one kind stops here, since the transfer and clean-up below process all
    // three.
    if (fout || !alleen.isEmpty())
        return fout ? 1 : 0;

    // Once more for the transfer and the clean-up, which work on what the
    // processing left.
    int alleRegels = 0;
    // No reset between the kinds now, so their outbox rows pile up for the transfer. Only the line
    // count of Tel is used, which is limited to the kind and therefore adds up correctly: 4,000
    // for the week and 250,000 for each of the others.
    for (const auto &s : soorten) {
        loop.Verwerken(s.soort);
        alleRegels += int(Tel(raw, s.kind).regels);
    }
    const int uitvoer = Tel(raw, "SELECT COUNT(*) FROM fkrlum");
    QElapsedTimer t;
    t.start();
    const int orders = invoicing::OverboekenNaarLum(bedrijf, lum);
    std::printf("transfer: %d orders, %d outbox rows, %.2f s\n", orders, uitvoer, t.nsecsElapsed() / 1e9);
    t.start();
    int weg = 0;
    for (const auto &s : soorten)
        weg += loop.Opschonen(s.soort);
    // Nanoseconds / 1e3 gives microseconds, divided by the lines of all three kinds together.
    std::printf("clean-up: %d orders, %.2f us/line\n", weg, t.nsecsElapsed() / 1e3 / alleRegels);
    return 0;
}
