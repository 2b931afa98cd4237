// A day's auction invoice turned into orders: 5,000 line items (one or two
// containers each) for 50 clock customers become 50 orders with their
// article and container lines. Times VBAVerwerking::MaakOrders (the lines
// read in customer order, each header's number reserved in the company
// list, every order written in one transaction) against the same work in
// raw sqlite3 on the same files (one query, prepared inserts, one counter
// update per order). Best of five, the orders and the record of the invoice
// processed emptied before each run;
// ratio engine / raw.
//   bench_vbaorders

#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "orders/ordertables.h"
#include "orders/veiling/vbaverwerking.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRegels = 5000;
constexpr int kKlokKlanten = 50;

// Two letters, counted in 26s: 0 is AA, 25 is AZ, 26 is BA and 49, the last one used here, is BX.
// Codes stay within A to Z up to 675.
QString Kode(int k) { return QString(QChar('A' + k / 26)) + QChar('A' + k % 26); }

// Fills the company list and the company, each in its own folder. The session ends with this
// function, so main opens the files afresh.
void Vul(const QString &bedrijf, const QString &lijst)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    {
        db::Database d(&s, QStringLiteral("Lijst"));
        d.setPath(lijst);
        d.open();
        core::TableCatalog c;
        core::registerCoreTables(c);
        core::createMissingTables(d, c, core::TableFolder::CompanyList);
        // The counter starts at 0, so the first order gets number 1.
        d.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, Naam, LaatsteOrderNummer) VALUES (1, 'Kwekerij', 0)"));
    }
    db::Database d(&s, QStringLiteral("Bedrijf"));
    d.setPath(bedrijf);
    d.open();
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    core::createMissingTables(d, c, core::TableFolder::Company);
    d.startTransaction();
    // Raw writes this article's number, description and group as literals in its order lines; they
    // must stay equal to this row.
    d.execSql(QStringLiteral("INSERT INTO art (Kode, Omschrijving, Artikelgroepkode) VALUES (999999, 'Veiling', 'BLOEM')"));
    for (int k = 0; k < kKlokKlanten; ++k) {
        // arg replaces both places of %1, so customer 100 is named "Klant 100".
        d.execSql(QStringLiteral("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, DebiteurWoonplaats, FaktuurKode, "
                                 "KontantKeuze, AfleverBonKeuze) VALUES (%1, 'Klant %1', 'Aalsmeer', '1', 'N', 'J')")
                      .arg(100 + k));
        // Code and customer run side by side: AA is 100, BX is 149. This row is what links a
        // line's Klant to a customer.
        d.execSql(QStringLiteral("INSERT INTO Commis (Kode, Naam, DebNr, Fust) VALUES ('%1', 'Klokklant', %2, 'J')")
                      .arg(Kode(k))
                      .arg(100 + k));
    }
    db::Table t(&d, QStringLiteral("VBAFact.DB"));
    t.open();
    for (int i = 1; i <= kRegels; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("FactDatum")).setAsDate(QDate(2008, 5, 12));
        t.fieldByName(QStringLiteral("Factuur-ID")).setAsString(QStringLiteral("FA2008-0512"));
        t.fieldByName(QStringLiteral("RegelNr")).setAsInteger(i * 10);
        t.fieldByName(QStringLiteral("KlokNr")).setAsInteger(i % 7);
        t.fieldByName(QStringLiteral("ArtKode")).setAsString(QString::number(10000 + i % 900));
        t.fieldByName(QStringLiteral("ArtOmschr")).setAsString(QStringLiteral("ROSA AVALANCHE"));
        t.fieldByName(QStringLiteral("AantTot")).setAsFloat(50);
        t.fieldByName(QStringLiteral("Prijs")).setAsFloat(0.21);
        t.fieldByName(QStringLiteral("Btw")).setAsString(QStringLiteral("L"));
        // The codes go round, so each of the 50 customers gets 100 lines scattered over the
        // invoice. Both sides must gather them by customer.
        t.fieldByName(QStringLiteral("Klant")).setAsString(Kode(i % kKlokKlanten));
        t.fieldByName(QStringLiteral("FustCode1")).setAsString(QStringLiteral("AH"));
        t.fieldByName(QStringLiteral("FustOmschr1")).setAsString(QStringLiteral("Deense kar"));
        t.fieldByName(QStringLiteral("FustAantal1")).setAsFloat(1);
        t.fieldByName(QStringLiteral("FustPrijs1")).setAsFloat(1.5);
        // Odd items get a second container. 50 is even, so an odd item always falls to a customer
        // with an odd index: AB has two containers on all his lines, AA one. The description
        // alternates per round: item 1 has Fust 566, item 51 has Fust 999, both for AB.
        if (i % 2) {
            t.fieldByName(QStringLiteral("FustCode2")).setAsString(QStringLiteral("AS"));
            t.fieldByName(QStringLiteral("FustOmschr2")).setAsString(i % 4 == 1 ? QStringLiteral("Fust 566")
                                                                                 : QStringLiteral("Fust 999"));
            t.fieldByName(QStringLiteral("FustAantal2")).setAsFloat(4);
            t.fieldByName(QStringLiteral("FustPrijs2")).setAsFloat(0.5);
        }
        t.post();
    }
    t.close();
    d.commit();
}

// Brings both files back to the state before any order was made. The counter goes back to 0 too,
// so that every run hands out the same numbers.
void Leeg(const QString &bedrijf, const QString &lijst)
{
    bench::Raw b(bedrijf), l(lijst);
    // The invoice's record too, so that every run makes its orders.
    sqlite3_exec(b.h, "DELETE FROM ordhg; DELETE FROM ordrg; DELETE FROM VBAVerwerkt", nullptr, nullptr, nullptr);
    sqlite3_exec(l.h, "UPDATE bdrksn SET LaatsteOrderNummer = 0", nullptr, nullptr, nullptr);
}

// Like a plain best-of, but with a step before each run that is not timed: the clock starts after
// leeg(). The rows of the fifth run stay behind, which is what main counts afterwards.
double Beste(const std::function<void()> &leeg, const std::function<void()> &f)
{
    double b = 1e300;
    for (int i = 0; i < 5; ++i) {
        leeg();
        QElapsedTimer t;
        t.start();
        f();
        b = std::min(b, t.nsecsElapsed() / 1e6);
    }
    return b;
}

// Meant for a query that gives one row with one number, as COUNT does. It opens its own
// connection, so it sees only what was committed.
int Tel(const QString &bedrijf, const char *sql)
{
    bench::Raw b(bedrijf);
    sqlite3_stmt *st = b.prepare(sql);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The same orders through the C API: the customers and the article looked
// up once, then per code a counter update in the company list and the
// header, the lines and the summed containers in one transaction.
void Raw(const QString &bedrijf, const QString &lijst)
{
    bench::Raw b(bedrijf), l(lijst);
    // main keeps its own databases open on these files while this runs. A lock held there is
    // waited for up to ten seconds instead of failing at once.
    sqlite3_busy_timeout(b.h, 10000);
    sqlite3_busy_timeout(l.h, 10000);
    // Sorting by code brings a customer's lines together, so a change of code means a new order;
    // RegelNr keeps the invoice's order within it. Columns 0 to 6 are the item, then come five
    // containers of four columns each, from 7 to 26.
    sqlite3_stmt *items = b.prepare(
        "SELECT v.Klant, c.DebNr, v.ArtKode, v.ArtOmschr, v.AantTot, v.Prijs, v.Btw, "
        "v.FustCode1, v.FustOmschr1, v.FustAantal1, v.FustPrijs1, v.FustCode2, v.FustOmschr2, v.FustAantal2, "
        "v.FustPrijs2, v.FustCode3, v.FustOmschr3, v.FustAantal3, v.FustPrijs3, v.FustCode4, v.FustOmschr4, "
        "v.FustAantal4, v.FustPrijs4, v.FustCode5, v.FustOmschr5, v.FustAantal5, v.FustPrijs5 "
        "FROM VBAFact v LEFT JOIN Commis c ON c.Kode = v.Klant WHERE v.Klant IS NOT NULL ORDER BY v.Klant, v.RegelNr");
    sqlite3_stmt *klant = b.prepare("SELECT DebiteurNaam, DebiteurWoonplaats, KontantKeuze, FaktuurKode, "
                                    "AfleverBonKeuze FROM debavl WHERE DebiteurNummer = ?");
    // Raises the counter and hands back the new value in one statement, so no other writer can get
    // the same number in between. An empty counter counts as 0.
    sqlite3_stmt *teller = l.prepare("UPDATE bdrksn SET LaatsteOrderNummer = COALESCE(LaatsteOrderNummer, 0) + 1 "
                                     "WHERE Nummer = 1 RETURNING LaatsteOrderNummer");
    sqlite3_stmt *hoofd = b.prepare(
        "INSERT INTO ordhg (OrderNummer, DebiteurNummer, OrderDatum, AfleverDatum, LumDebiteurNaam, "
        "LumDebiteurWoonplaats, KontantKeuze, FaktuurKode, AfleverBonKeuze, AfhalenOfBrengenKeuze, ProduktieNummer, "
        "Status, UitKassa, RouteKode) VALUES (?,?,'2008-05-12','2008-05-12',?,?,?,?,?,'B',1,1,0,0)");
    // Of the 22 columns, eleven are bound: number, line, customer, remark, VAT, quantity, price,
    // the three customer choices and the account.
    sqlite3_stmt *regel = b.prepare(
        "INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, AfleverDatum, Status, DebiteurNummer, BRCKode, "
        "Type, ArtikelOmschrijving, Opmerking, ArtikelGroepKode, ArtikelEenheid, BTW, Aantal, Kostprijs, Prijs, "
        "Korting, KontantKeuze, FaktuurKode, AfleverBonKeuze, UitKassa, RekeningNrOmzet) "
        "VALUES (?,?,999999,'2008-05-12',1,?,'B','N','Veiling',?,'BLOEM','stuks',?,?,0,?,0,?,?,?,0,?)");
    QByteArray naam, plaats, kontant, faktuur, aflever;
    // Copies the bytes, since sqlite's pointer ends at the next step or reset. NULL becomes an
    // empty array.
    auto tekst = [](sqlite3_stmt *s, int i) {
        const unsigned char *t = sqlite3_column_text(s, i);
        return t ? QByteArray(reinterpret_cast<const char *>(t)) : QByteArray();
    };
    // All orders go into the company file in this one transaction. The counter lives in the other
    // file and commits separately for each order.
    sqlite3_exec(b.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Gathers the containers of the current customer over all his lines; sluit writes them at the
    // end of his order.
    QList<vbaverwerking::FustPost> fust;
    QByteArray huidig;
    int nummer = 0, debNr = 0, regelNr = 0;
    // Takes order number, customer and his choices from the variables around it, so these must be
    // set before the first line of an order. The line number goes up here, which lets container
    // lines number on after the article lines.
    auto schrijfRegel = [&](const QByteArray &opm, const QByteArray &btw, double aantal, double prijs, bool rekening) {
        sqlite3_bind_int(regel, 1, nummer);
        sqlite3_bind_int(regel, 2, ++regelNr);
        sqlite3_bind_int(regel, 3, debNr);
        sqlite3_bind_text(regel, 4, opm.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(regel, 5, btw.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(regel, 6, aantal);
        sqlite3_bind_double(regel, 7, prijs);
        sqlite3_bind_text(regel, 8, kontant.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(regel, 9, faktuur.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(regel, 10, aflever.constData(), -1, SQLITE_TRANSIENT);
        // A reset keeps the bound values. Without the NULL, the article lines of the next order
        // would keep the account number of the last container line before them.
        if (rekening)
            sqlite3_bind_int(regel, 11, vbaverwerking::FustRekeningNr);
        else
            sqlite3_bind_null(regel, 11);
        sqlite3_step(regel);
        sqlite3_reset(regel);
    };
    // Writes the containers under the order still in hand, so it must run before nummer, debNr and
    // the choices change. The list is then emptied, or the next customer would be charged for them
    // too.
    auto sluit = [&] {
        for (const vbaverwerking::FustPost &p : std::as_const(fust))
            schrijfRegel(vbaverwerking::FustOpmerking(p).toUtf8(), vbaverwerking::FustBtw(p).toUtf8(), p.aantal,
                         p.prijs, true);
        fust.clear();
    };
    while (sqlite3_step(items) == SQLITE_ROW) {
        const QByteArray kode = tekst(items, 0);
        // huidig is empty at the first row, so nothing is closed there. Later the old order is
        // closed first, before anything of the new customer is read.
        if (kode != huidig) {
            if (!huidig.isEmpty())
                sluit();
            huidig = kode;
            // The LEFT JOIN keeps a line whose code is not in Commis; its customer number is NULL
            // and reads as 0.
            debNr = sqlite3_column_int(items, 1);
            sqlite3_bind_int(klant, 1, debNr);
            if (sqlite3_step(klant) == SQLITE_ROW) {
                naam = tekst(klant, 0);
                plaats = tekst(klant, 1);
                kontant = tekst(klant, 2);
                faktuur = tekst(klant, 3);
                aflever = tekst(klant, 4);
            }
            sqlite3_reset(klant);
            // The number is committed before the order is written, so the company list is locked
            // only briefly.
            sqlite3_exec(l.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_step(teller);
            nummer = sqlite3_column_int(teller, 0);
            // An UPDATE with RETURNING that has given its row still counts as running. The reset
            // must come before the COMMIT, which sqlite refuses while a write is pending.
            sqlite3_reset(teller);
            sqlite3_exec(l.h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_bind_int(hoofd, 1, nummer);
            sqlite3_bind_int(hoofd, 2, debNr);
            sqlite3_bind_text(hoofd, 3, naam.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(hoofd, 4, plaats.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(hoofd, 5, kontant.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(hoofd, 6, faktuur.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(hoofd, 7, aflever.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(hoofd);
            sqlite3_reset(hoofd);
            // Line numbers start again at 1 in each order, since schrijfRegel raises the number
            // before it is used.
            regelNr = 0;
        }
        // Article code and description in one remark, such as "10001/ROSA AVALANCHE". Going
        // through a number drops leading zeros; a code that is not a number becomes 0.
        const QByteArray opm = QByteArray::number(tekst(items, 2).toLongLong()) + '/' + tekst(items, 3);
        schrijfRegel(opm, tekst(items, 6), sqlite3_column_double(items, 4), sqlite3_column_double(items, 5), false);
        // The codes stand in columns 7, 11, 15, 19 and 23, each followed by description, quantity
        // and price. An empty code is passed over, so an even item adds one container and an odd
        // item two.
        for (int n = 0; n < 5; ++n) {
            const QByteArray code = tekst(items, 7 + 4 * n);
            if (!code.isEmpty())
                vbaverwerking::VoegFustToe(fust, QString::fromUtf8(code), QString::fromUtf8(tekst(items, 8 + 4 * n)),
                                           sqlite3_column_double(items, 9 + 4 * n),
                                           sqlite3_column_double(items, 10 + 4 * n));
        }
    }
    // No change of code follows the last customer, so his containers are written here. With no
    // lines at all there is no order to close.
    if (!huidig.isEmpty())
        sluit();
    sqlite3_exec(b.h, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt *s : {items, klant, teller, hoofd, regel})
        sqlite3_finalize(s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // The company's folder "1" lies inside that of the company list, and 1 is also the Nummer in
    // bdrksn and the company number given to VBAVerwerking.
    const QString bedrijf = tmp.filePath(QStringLiteral("1"));
    const QString lijst = tmp.path();
    QDir().mkpath(bedrijf);
    std::printf("filling %d line items for %d clock customers ...\n", kRegels, kKlokKlanten);
    Vul(bedrijf, lijst);

    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database zarn(&s, QStringLiteral("ZarnDatabase"));
    zarn.setPath(bedrijf);
    zarn.open();
    db::Database bedrijven(&s, QStringLiteral("ZarnBedrijfDatabase"));
    bedrijven.setPath(lijst);
    bedrijven.open();
    const auto leeg = [&] { Leeg(bedrijf, lijst); };

    const double motor = Beste(leeg, [&] {
        // The object is made anew in each run, so its construction is timed. The date is the
        // FactDatum that Vul gave to all lines.
        vbaverwerking::VBAVerwerking v(zarn, bedrijven, 1);
        v.MaakOrders(QDate(2008, 5, 12));
    });
    // These counts must be taken before the raw runs, whose emptying removes the engine's orders.
    const int hoofdenMotor = Tel(bedrijf, "SELECT COUNT(*) FROM ordhg");
    const int regelsMotor = Tel(bedrijf, "SELECT COUNT(*) FROM ordrg");
    const double raw = Beste(leeg, [&] { Raw(bedrijf, lijst); });
    const int hoofdenRaw = Tel(bedrijf, "SELECT COUNT(*) FROM ordhg");
    const int regelsRaw = Tel(bedrijf, "SELECT COUNT(*) FROM ordrg");

    std::printf("%-58s %12s %12s %6s\n", "", "engine", "raw", "ratio");
    std::printf("%-58s %9.1f ms %9.1f ms %6.2f\n", "5,000 line items into orders for 50 clock customers", motor, raw,
                motor / raw);
    std::printf("orders %d / %d, lines %d / %d\n", hoofdenMotor, hoofdenRaw, regelsMotor, regelsRaw);
    // Succeeds only when both sides made as many orders and as many lines, so that the ratio
    // compares equal amounts of work. The contents are not compared.
    return hoofdenMotor == hoofdenRaw && regelsMotor == regelsRaw ? 0 : 1;
}
