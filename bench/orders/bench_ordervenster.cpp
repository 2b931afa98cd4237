// The order window on orders of 200 lines each (1,000 orders, 200,000 lines):
// opening it, which shows the last order with its first twelve rows and its
// total, and moving order by order with the navigator (100 back, 100 on),
// against the same reads through the sqlite3 C API (the header, then every
// line of the order in its order). Best of five; ratios window / raw.
//   bench_ordervenster
//   BENCH_PG=<libpq connection string> bench_ordervenster
// The same on a PostgreSQL server, for a small company (1,000 orders) and
// one ten times as large (10,000 orders, 2,000,000 lines), each in a
// database of its own on that server (bench_ordervenster_1 and _10, filled
// once by COPY, read again as they are by a later run), against the same
// reads through libpq. Then a bakery's company (300 customers, 1,000
// articles with agreed and action prices, standard orders, orders of 10
// lines) of 1,000, 10,000 and 100,000 orders (bench_ordervenster_b1, _b10,
// _b100): opening, moving, and typing lines into a new order as a user
// does (the article number key by key, Tab to the quantity, the quantity,
// Tab to the next row; every look-up and check of the window as it
// happens), against libpq doing the look-ups a line needs (the article,
// the customer, the agreed price, the action prices, the customer's own
// code) and writing the line into a temporary table, and beside it the
// window on the same company in a folder (SQLite). BENCH_SIZES=1,10,100
// picks the bakery's sizes (in thousands of orders).

#include "bestof.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/start/mapnamen.h"
#include "orders/invoer/onderhoudorders.h"
#include "orders/invoer/orderregelrijen.h"
#include "orders/ordertables.h"
#include "platform/db/readwatch.h"
#include "platform/dialogs/dialogs.h"

#include <libpq-fe.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Also the unit of the server sizes: the database suffix is orders / kOrders (10,000 gives
// bench_ordervenster_10) and BENCH_SIZES is multiplied by it, so another value here changes what
// those names and sizes mean.
constexpr int kOrders = 1000;
// Serves both as the number of articles and as the lines of an order, because line k of an order
// is of article k.
constexpr int kRegels = 200;
// Half of the moves go back and half go on, so it must be even for a series to end on the order it
// began with. From order 1000 the lowest one reached is 900; a company needs more than kStappen /
// 2 orders.
constexpr int kStappen = 200;

// Company 1 under root with the catalogue's and the orders' tables, empty.
void maakLeeg(const QString &root)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    bench::MaakBedrijf(root, d, c);
    d.close();
}

void maakGegevens(const QString &root)
{
    maakLeeg(root);
    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    // One transaction around all the inserts. Without it SQLite would commit each of the 200,000
    // lines separately.
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *a = raw.prepare("INSERT INTO art (Kode, Omschrijving, Verkoopprijs, Type) VALUES (?, ?, 1.5, 'N')");
    for (int i = 1; i <= kRegels; ++i) {
        const QByteArray oms = "Artikel " + QByteArray::number(i);
        sqlite3_bind_int(a, 1, i);
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text. The binding outlives
        // sqlite3_reset, while oms is gone at the end of the pass.
        sqlite3_bind_text(a, 2, oms.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(a);
        sqlite3_reset(a);
    }
    sqlite3_exec(raw.h, "INSERT INTO debavl (DebiteurNummer, DebiteurNaam, AfleverNaam) VALUES (1, 'Jansen', 'Jansen')",
                 nullptr, nullptr, nullptr);
    // Status 1 on every order keeps them all within the "Status < 4" of the raw query for the last
    // order, which therefore finds number kOrders.
    sqlite3_stmt *h = raw.prepare("INSERT INTO ordhg (OrderNummer, DebiteurNummer, Status, OrderDatum, AfleverDatum, "
                                  "ZarnDebiteurNaam) VALUES (?, 1, 1, '2026-12-14', '2026-12-15', 'Jansen')");
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, Aantal, Prijs, Status) "
                                  "VALUES (?, ?, ?, 'N', 2, 1.5, 1)");
    for (int o = 1; o <= kOrders; ++o) {
        sqlite3_bind_int(h, 1, o);
        sqlite3_step(h);
        sqlite3_reset(h);
        for (int k = 1; k <= kRegels; ++k) {
            sqlite3_bind_int(r, 1, o);
            sqlite3_bind_int(r, 2, k);
            // The line number doubles as the article code, so k must stay within the articles 1 to
            // kRegels inserted above.
            sqlite3_bind_int(r, 3, k);
            sqlite3_step(r);
            sqlite3_reset(r);
        }
    }
    sqlite3_finalize(a);
    sqlite3_finalize(h);
    sqlite3_finalize(r);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// Reads one header and sums its lines. The caller prepares h, binds it where it has a parameter,
// and makes sure it finds an order. r is reset here, but h stays on its row, so the caller must
// reset or finalize it.
double rawOrder(sqlite3_stmt *h, sqlite3_stmt *r)
{
    sqlite3_step(h);
    // Takes the order number from the first column of SELECT *, so one function serves both the
    // last order and an order asked by number. The positions 8 and 10 in the sum below also follow
    // the table's column order and shift when a column is added before them.
    sqlite3_bind_int(r, 1, sqlite3_column_int(h, 0));
    double totaal = 0;
    while (sqlite3_step(r) == SQLITE_ROW)
        totaal += sqlite3_column_double(r, 8) * sqlite3_column_double(r, 10);
    sqlite3_reset(r);
    return totaal;
}


// ---- On a server -------------------------------------------------------

[[noreturn]] void pgFout(PGconn *h, const char *wat)
{
    // Ends the whole run with exit code 2. For a plain statement, wat is the SQL text itself; for
    // a prepared one it is its name or text.
    std::fprintf(stderr, "libpq: %s: %s\n", wat, PQerrorMessage(h));
    std::exit(2);
}

// Owns one libpq connection and closes it in the destructor. Pass it by reference: a copy would
// finish the same connection a second time.
struct Pg
{
    PGconn *h;
    explicit Pg(const QByteArray &conninfo) : h(PQconnectdb(conninfo.constData()))
    {
        if (PQstatus(h) != CONNECTION_OK)
            pgFout(h, "connect");
        // Drops the server's notices, which libpq would otherwise print on stderr, such as the one
        // DROP DATABASE IF EXISTS gives when there is no such database.
        PQsetNoticeProcessor(h, [](void *, const char *) {}, nullptr);
    }
    ~Pg() { PQfinish(h); }
    // Hands the result back so that calls can be nested; the caller still has to clear it. Besides
    // commands and rows it accepts PGRES_COPY_IN, the normal answer to COPY ... FROM STDIN. A null
    // result has the status of a fatal error and so ends the run too.
    PGresult *ok(PGresult *r, const char *wat)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
            pgFout(h, wat);
        return r;
    }
    void exec(const QByteArray &sql) { PQclear(ok(PQexec(h, sql.constData()), sql.constData())); }
    // Gives the first column of the first row as text, and an empty value both for no rows and for
    // an SQL NULL. The text is copied before PQclear, because it lives inside the result.
    QByteArray waarde(const QByteArray &sql)
    {
        PGresult *r = ok(PQexec(h, sql.constData()), sql.constData());
        const QByteArray v = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        PQclear(r);
        return v;
    }
    // Rows as tab-separated lines, one COPY.
    void kopieer(const QByteArray &tabel, const std::function<void(QByteArray &)> &rijen)
    {
        exec("COPY " + tabel + " FROM STDIN");
        QByteArray buf;
        rijen(buf);
        // The whole table goes over as one buffer whose length is an int, so it must stay under 2
        // GB. The largest fill with 200-line orders, 2,000,000 lines of at most 24 bytes, comes to
        // some 48 MB.
        if (PQputCopyData(h, buf.constData(), int(buf.size())) != 1 || PQputCopyEnd(h, nullptr) != 1)
            pgFout(h, "COPY");
        // The server reports on the copied rows here, after PQputCopyEnd; a row it refuses shows
        // up in this result and not in the sending above.
        PGresult *r = PQgetResult(h);
        ok(r, "COPY");
        PQclear(r);
        // libpq accepts a new command on the connection after PQgetResult has returned null, so
        // the remaining results are read away.
        while ((r = PQgetResult(h)))
            PQclear(r);
    }
};

QByteArray metDatabase(const QString &conninfo, const QByteArray &naam)
{
    return conninfo.toUtf8() + " dbname=" + naam; // the last dbname counts
}

// The program's places on the server database `naam`: the company list with
// company 1, the template's schema and company 1's tables, filled by `vul`
// (once: a database whose comment is `maat` is kept as it is).
void maakOpServer(const QString &conninfo, const QByteArray &naam, const QByteArray &maat,
                  const std::function<void(Pg &)> &vul)
{
    {
        Pg beheer(conninfo.toUtf8());
        // The comment on the database works as a stamp of its contents. With the same maat nothing
        // is filled again, so a change to the generated rows has to come with a change of that
        // text, or an earlier database stays in use with the old rows.
        if (beheer.waarde("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '" + naam +
                          "'") == maat)
            return;
        std::printf("filling %s on the server (%s) ...\n", naam.constData(), maat.constData());
        std::fflush(stdout);
        beheer.exec("DROP DATABASE IF EXISTS " + naam);
        // PostgreSQL allows a locale or encoding other than the template's when copying from
        // template0. Collation C compares text byte by byte, whatever the server's own locale is.
        beheer.exec("CREATE DATABASE " + naam + " TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C' ENCODING 'UTF8'");
    }
    const QByteArray info = metDatabase(conninfo, naam);
    {
        // A connection to the new database itself, as a schema is created in the database one is
        // connected to. The schemas have to exist before the places in them are opened below.
        Pg pg(info);
        for (const QString &schema : {core::companyListSchema(), core::templateSchema(), core::companySchema(QStringLiteral("1"))})
            pg.exec("CREATE SCHEMA " + schema.toUtf8());
    }
    const QString server = QLatin1String(db::backend::kServerPrefix) + QString::fromUtf8(info);
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    {
        db::Database lijst(&s, QStringLiteral("Lijst"));
        lijst.setPath(core::companyListPlace(server));
        lijst.open();
        bench::MaakBedrijvenlijst(lijst);
    }
    {
        db::Database d(&s, QStringLiteral("Bedrijf"));
        d.setPath(core::companyPlace(server, QStringLiteral("1")));
        d.open();
        core::TableCatalog c;
        catalogue::registerCatalogueTables(c);
        orders::registerOrderTables(c);
        core::createMissingTables(d, c, core::TableFolder::Company);
    }
    // With the search path on company 1's schema, the fills and COPY commands can name their
    // tables without a schema.
    Pg pg(info + " options='-csearch_path=" + core::companySchema(QStringLiteral("1")).toUtf8() + "'");
    vul(pg);
    // Gives the planner statistics on the rows just loaded; otherwise the first measurements could
    // run on plans made from default guesses.
    pg.exec("ANALYZE");
    Pg beheer(conninfo.toUtf8());
    // Written last on purpose: a run broken off while filling leaves a database without this
    // stamp, and the next run drops it and starts over.
    beheer.exec("COMMENT ON DATABASE " + naam + " IS '" + maat + "'");
}

// `orders` orders of kRegels lines.
void maakOpServer(const QString &conninfo, const QByteArray &naam, int orders)
{
    // The number of lines is part of the stamp, so another kRegels also leads to a new fill.
    const QByteArray maat = QByteArray::number(orders) + " orders of " + QByteArray::number(kRegels) + " lines";
    maakOpServer(conninfo, naam, maat, [orders](Pg &pg) {
        // The same articles, customer, orders and lines as maakGegevens writes for SQLite. Every
        // order totals 200 * 2 * 1.5 = 600.
        pg.kopieer("art (kode, omschrijving, verkoopprijs, type)", [](QByteArray &b) {
            for (int i = 1; i <= kRegels; ++i)
                b += QByteArray::number(i) + "\tArtikel " + QByteArray::number(i) + "\t1.5\tN\n";
        });
        pg.exec("INSERT INTO debavl (debiteurnummer, debiteurnaam, aflevernaam) VALUES (1, 'Jansen', 'Jansen')");
        pg.kopieer("ordhg (ordernummer, debiteurnummer, status, orderdatum, afleverdatum, zarndebiteurnaam)",
                   [&](QByteArray &b) {
                       for (int o = 1; o <= orders; ++o)
                           b += QByteArray::number(o) + "\t1\t1\t2026-12-14\t2026-12-15\tJansen\n";
                   });
        pg.kopieer("ordrg (ordernummer, regelnummer, artikelkode, type, aantal, prijs, status)", [&](QByteArray &b) {
            for (int o = 1; o <= orders; ++o)
                for (int k = 1; k <= kRegels; ++k)
                    b += QByteArray::number(o) + '\t' + QByteArray::number(k) + '\t' + QByteArray::number(k) +
                         "\tN\t2\t1.5\t1\n";
        });
    });
}

// The PostgreSQL counterpart of rawOrder: finds the order number through the statement kop, then
// sums its lines. The lines come from the prepared statement named "regels", which must exist on
// this connection; the parameter regels just gives the text for an error.
double pgOrder(Pg &pg, const char *kop, const char *regels, const QByteArray &nummer)
{
    const char *waarden[1] = {nummer.constData()};
    // A null nummer means a statement without parameters ("laatste"); any other value is sent as
    // $1 ("kop"). An empty but non-null value would still count as a parameter.
    PGresult *h = pg.ok(PQexecPrepared(pg.h, kop, nummer.isNull() ? 0 : 1, waarden, nullptr, nullptr, 0), kop);
    const QByteArray order(PQgetvalue(h, 0, PQfnumber(h, "ordernummer")));
    PQclear(h);
    const char *orderWaarde[1] = {order.constData()};
    PGresult *r = pg.ok(PQexecPrepared(pg.h, "regels", 1, orderWaarde, nullptr, nullptr, 0), regels);
    // Columns are looked up by name, once before the loop, so this side does not depend on the
    // column order of the table.
    const int aantal = PQfnumber(r, "aantal"), prijs = PQfnumber(r, "prijs");
    double totaal = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        totaal += std::strtod(PQgetvalue(r, i, aantal), nullptr) * std::strtod(PQgetvalue(r, i, prijs), nullptr);
    PQclear(r);
    return totaal;
}

// ---- A bakery's company: typing a line -----------------------------------

constexpr int kKlanten = 300;
// Has to be at least 999: typing 144 passes through 1, 14 and 144, and each of these must exist
// for every key to cause a full look-up.
constexpr int kArtikelen = 1000;
constexpr int kBakkerijRegels = 10; // lines of each stored order
// Also the size of kTypKodes, so raising it needs more codes there, or the array ends in null
// pointers. The raw side reads back rows 1 to 12, which covers ten lines.
constexpr int kTypRegels = 10;      // lines typed into the new order
constexpr int kTypRondes = 5;
// The articles typed, one a line, three keys each (every prefix is an
// article too): 144 and 250 have an agreed price for customer 1, 105, 215
// and 625 an action price.
const char *const kTypKodes[kTypRegels] = {"144", "250", "105", "215", "356", "409", "512", "625", "777", "888"};

// Eight prices from 1.00 to 2.75 in steps of a quarter, which a double holds exactly. Article 777
// gives 777 % 8 = 1, so 1.25.
double Verkoopprijs(int artikel) { return 1 + (artikel % 8) * 0.25; }

// One table's rows as COPY text: tab-separated, \N for a blank.
struct Vulling {
    // The fields in rijen follow the order of kolommen, and each row has one field more than
    // kolommen has commas; VulMap counts on that.
    QByteArray tabel, kolommen, rijen;
};

// Builds all rows in memory by fixed formulas, without chance, so the folder and the server get
// the same company and Verwacht can work out the prices beforehand.
std::vector<Vulling> Bakkerij(int orders)
{
    std::vector<Vulling> v;
    // QByteArray::number on a double writes six significant digits. Whole numbers up to 999999
    // come out in full (100000 stays "100000"); larger ones would turn into exponent notation.
    auto n = [](double x) { return QByteArray::number(x); };
    Vulling art{"art", "kode, omschrijving, eenheid, verkoopprijs, btw, type, artikelgroepkode", {}};
    for (int a = 1; a <= kArtikelen; ++a)
        art.rijen += n(a) + "\tArtikel " + n(a) + "\tst\t" + n(Verkoopprijs(a)) + "\tL\tN\tG" + n(a % 20) + '\n';
    Vulling klanten{"debavl", "debiteurnummer, debiteurnaam, aflevernaam, kortingkeuze, prijsniveau", {}};
    Vulling afspraken{"debkrtar", "debiteurnummer, artikelkode, prijs, korting", {}};
    Vulling standaard{"stdbst", "debiteurnummer, artikelkode, klantartikelkode, standaardaantalmaandag", {}};
    for (int k = 1; k <= kKlanten; ++k) {
        klanten.rijen += n(k) + "\tKlant " + n(k) + "\tKlant " + n(k) + "\tN\t0\n";
        // Twenty agreements a customer at 0.50. Because 53 and 1000 have no common factor, the
        // twenty articles differ. For customer 1, j = 2 gives (37 + 106) % 1000 + 1 = 144.
        // Verwacht repeats this formula.
        for (int j = 0; j < 20; ++j)
            afspraken.rijen += n(k) + '\t' + n((k * 37 + j * 53) % kArtikelen + 1) + "\t0.5\t0\n";
        // Ten standard order rows a customer, with the customer's own codes E0 to E9 that the
        // look-up t_eigen finds.
        for (int j = 0; j < 10; ++j)
            standaard.rijen += n(k) + '\t' + n((k * 11 + j * 97) % kArtikelen + 1) + "\tE" + n(j) + "\t4\n";
    }
    Vulling acties{"artprsac", "artikelkode, prijs, van, totenmet", {}};
    // Articles 5, 15, 25 up to 995 have an action price. The period is wide enough to contain the
    // fixed date that RawTypist checks.
    for (int a = 5; a <= kArtikelen; a += 10)
        acties.rijen += n(a) + "\t0.75\t2000-01-01\t2100-12-31\n";
    Vulling hoofd{"ordhg", "ordernummer, debiteurnummer, status, orderdatum, afleverdatum, zarndebiteurnaam", {}};
    Vulling regels{"ordrg", "ordernummer, regelnummer, artikelkode, type, aantal, prijs, status, debiteurnummer", {}};
    for (int o = 1; o <= orders; ++o) {
        // Spreads the orders over all customers: order 1 is for customer 2, order 300 for customer
        // 1.
        const QByteArray klant = n(1 + o % kKlanten);
        hoofd.rijen += n(o) + '\t' + klant + "\t1\t2026-12-14\t2026-12-15\tKlant " + klant + '\n';
        for (int r = 1; r <= kBakkerijRegels; ++r)
            regels.rijen += n(o) + '\t' + n(r) + '\t' + n((o * 13 + r * 7) % kArtikelen + 1) + "\tN\t2\t1.5\t1\t" +
                            klant + '\n';
    }
    // Moving hands over the row texts without copying them; the local variables are empty
    // afterwards. The order of this list is the order in which the tables are filled.
    for (Vulling *t : {&art, &klanten, &afspraken, &standaard, &acties, &hoofd, &regels})
        v.push_back(std::move(*t));
    return v;
}

// The bakery in the company folder under root, through the sqlite3 C API.
void VulMap(const QString &root, int orders)
{
    // The tables must exist before the rows go in, and maakLeeg also makes the company list whose
    // counter is set next.
    maakLeeg(root);
    {
        // The company's counter at its last order, as in a company at work.
        bench::Raw lijst(core::dataFolder(root));
        sqlite3_stmt *st = lijst.prepare("UPDATE bdrksn SET LaatsteOrderNummer = ? WHERE Nummer = 1");
        sqlite3_bind_int(st, 1, orders);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    for (const Vulling &t : Bakkerij(orders)) {
        // One question mark a column: seven names have six commas, which gives "?,?,?,?,?,?,?".
        const int kolommen = int(t.kolommen.count(',')) + 1;
        QByteArray vragen = "?";
        for (int i = 1; i < kolommen; ++i)
            vragen += ",?";
        sqlite3_stmt *st = raw.prepare("INSERT INTO " + t.tabel + " (" + t.kolommen + ") VALUES (" + vragen + ")");
        for (const QByteArray &rij : t.rijen.split('\n')) {
            // Every row ends in a newline, so the split leaves an empty piece after the last one.
            if (rij.isEmpty())
                continue;
            const QList<QByteArray> waarden = rij.split('\t');
            // All values are bound as text; SQLite converts them on storing where the column has a
            // numeric affinity.
            for (int i = 0; i < kolommen; ++i)
                sqlite3_bind_text(st, i + 1, waarden[i].constData(), int(waarden[i].size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    // ANALYZE comes after the commit and gives SQLite statistics on the filled tables, as the
    // server's database gets them.
    sqlite3_exec(raw.h, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
}

// The bakery on the server database `naam`, by COPY.
void maakBakkerijOpServer(const QString &conninfo, const QByteArray &naam, int orders)
{
    // This stamp holds the number of orders and nothing of the other formulas in Bakkerij. After
    // changing those, change this text too, or the databases of earlier runs are kept.
    const QByteArray maat = "bakery of " + QByteArray::number(orders) + " orders";
    maakOpServer(conninfo, naam, maat, [orders](Pg &pg) {
        for (const Vulling &t : Bakkerij(orders))
            pg.kopieer(t.tabel + " (" + t.kolommen + ")", [&t](QByteArray &b) { b = t.rijen; });
    });
}

// A user typing lines into a new order in the order window.
class Typist {
public:
    // The typing goes to QApplication::focusWidget(), which needs an active window. That is why
    // the window is shown and activated here and why a failure is printed.
    Typist() : m_venster(nullptr)
    {
        m_venster.show();
        m_venster.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_venster))
            std::printf("!!! the order window did not become the active window\n");
        m_rijen = m_venster.findChild<TOrderRegelRijen *>();
    }
    // An order still being entered is cancelled before the window closes, also when a round ends
    // early.
    ~Typist()
    {
        if (m_venster.InvoegModus)
            einde();
        m_venster.close();
    }
    // "&Nieuw", customer 1 typed, the header step (the standard orders not
    // taken over).
    void begin()
    {
        // Starts a new order and brings it to its lines. Every begin() is to be followed by
        // einde() before the next one.
        m_script.clear();
        klik("NieuwBitBtn");
        auto *klant = veld("OrdersDebiteurNummerEdit");
        klant->setFocus();
        QTest::keyClicks(klant, QStringLiteral("1"));
        // The answer has to be ready before the click, because the question comes up while click()
        // is still running. The script is cleared again afterwards, since MeetVenster takes any
        // text in meldingen() as a failed round.
        m_script.answer(dlg::mrNo);
        klik("HoofdNaarRegelsSpeedButton");
        m_script.clear();
    }
    // Each line: its article number key by key, Tab (to the table number),
    // Tab (to the quantity), the quantity, Tab (to the next row's article).
    void typ()
    {
        // Types the text, or presses the one key when the text is empty. The focus widget is asked
        // for on each call because a Tab has moved it. Handling the pending events here makes work
        // the window has queued count in the measured time.
        const auto toets = [](const QString &tekst, Qt::Key toets) {
            if (!tekst.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), tekst);
            else
                QTest::keyClick(QApplication::focusWidget(), toets);
            QCoreApplication::processEvents();
        };
        for (const char *kode : kTypKodes) {
            toets(QString::fromLatin1(kode), Qt::Key_unknown);
            toets({}, Qt::Key_Tab);
            toets({}, Qt::Key_Tab);
            toets(QStringLiteral("15"), Qt::Key_unknown);
            // After the tenth line this Tab leads to a next row that must not count: MeetVenster
            // expects regels() to give exactly kTypRegels.
            toets({}, Qt::Key_Tab);
        }
    }
    // What the window shows: the order's total, its lines, and whether it
    // said anything.
    double totaal() { return m_rijen->Bewerking().Totaal(); }
    // The highest line number equals the number of lines as long as they are numbered from 1
    // without gaps.
    int regels() { return m_rijen->Bewerking().HoogsteRegelNummer(); }
    QStringList meldingen() const { return m_script.texts(); }
    // "&Annuleren": the order and its number go.
    void einde() { klik("AnnulerenBitBtn"); }

private:
    QLineEdit *veld(const char *naam) { return m_venster.findChild<QLineEdit *>(QString::fromLatin1(naam)); }
    // The names are the object names in the form. A button that is renamed there gives a null
    // pointer here, so both have to change together.
    void klik(const char *naam)
    {
        m_venster.findChild<QAbstractButton *>(QString::fromLatin1(naam))->click();
        QCoreApplication::processEvents();
    }
    // Declared before the window, so it is made earlier and destroyed later and is there for the
    // window's whole life.
    dlg::Script m_script;
    TOnderhoudOrdersForm m_venster;
    TOrderRegelRijen *m_rijen = nullptr;
};

// The look-ups and writes of typing a line, raw: per key of the article
// number the article, the customer (price level, discounts), the agreed
// price, the action prices, the line written and the twelve rows read, the
// customer's own code; the article again when its field is left; the
// quantity written per key.
struct RawTypist {
    // A reference: the connection must outlive this object, and the temporary table and prepared
    // statements exist on that connection alone.
    Pg &pg;
    explicit RawTypist(Pg &p) : pg(p)
    {
        // The primary key is what ON CONFLICT in t_schrijf relies on. The statements write
        // pg_temp.regels, so the name cannot mean a table of the company.
        pg.exec("CREATE TEMP TABLE regels (ordernummer bigint, regelnummer bigint, artikelkode bigint, type text, "
                "artikelomschrijving text, artikeleenheid text, btw text, prijs double precision, aantal double "
                "precision, PRIMARY KEY (ordernummer, regelnummer))");
        // typ() reads the columns by position: in t_art 0 is the type, 1 the description, 3 the
        // unit, 4 the VAT code and 5 the price. Keep the order of the selected columns when
        // changing a statement.
        const std::pair<const char *, const char *> sql[] = {
            {"t_art", "SELECT type, omschrijving, artikelgroepkode, eenheid, btw, verkoopprijs, rekeningnrvoorraad, "
                      "rekeningnromzet, rekeningnrkostprijs, kostprijs FROM art WHERE kode = $1"},
            {"t_klant", "SELECT kortingkeuze, prijsniveau FROM debavl WHERE debiteurnummer = $1"},
            {"t_afspraak", "SELECT prijs, korting FROM debkrtar WHERE debiteurnummer = $1 AND artikelkode = $2"},
            {"t_acties", "SELECT prijs, van, totenmet FROM artprsac WHERE artikelkode = $1 ORDER BY van"},
            {"t_schrijf", "INSERT INTO pg_temp.regels VALUES (1, $1, $2, $3, $4, $5, $6, $7, 0) ON CONFLICT "
                          "(ordernummer, regelnummer) DO UPDATE SET artikelkode = excluded.artikelkode, type = "
                          "excluded.type, artikelomschrijving = excluded.artikelomschrijving, artikeleenheid = "
                          "excluded.artikeleenheid, btw = excluded.btw, prijs = excluded.prijs, aantal = 0"},
            {"t_rijen", "SELECT regelnummer, artikelkode, artikelomschrijving, prijs, aantal, artikeleenheid FROM "
                        "pg_temp.regels WHERE ordernummer = 1 AND regelnummer BETWEEN 1 AND 12 ORDER BY regelnummer"},
            {"t_eigen", "SELECT klantartikelkode FROM stdbst WHERE debiteurnummer = $1 AND artikelkode = $2"},
            {"t_aantal", "UPDATE pg_temp.regels SET aantal = $2 WHERE ordernummer = 1 AND regelnummer = $1"},
        };
        // No parameter types are given, so the server derives them from the use of each parameter;
        // the values can then all be sent as text.
        for (const auto &[naam, tekst] : sql)
            PQclear(pg.ok(PQprepare(pg.h, naam, tekst, 0, nullptr), naam));
    }
    // Sends the values as text, a null QByteArray as SQL NULL. The pointers refer to waarden,
    // which lives until the call returns. The caller clears the result; doe() does so for
    // statements whose rows are not needed.
    PGresult *run(const char *naam, std::initializer_list<QByteArray> waarden)
    {
        std::vector<const char *> v;
        for (const QByteArray &w : waarden)
            v.push_back(w.isNull() ? nullptr : w.constData());
        return pg.ok(PQexecPrepared(pg.h, naam, int(v.size()), v.data(), nullptr, nullptr, 0), naam);
    }
    void doe(const char *naam, std::initializer_list<QByteArray> waarden) { PQclear(run(naam, waarden)); }
    void begin() { pg.exec("DELETE FROM pg_temp.regels"); }
    // Repeats the work of ten typed lines. With three keys that each find an article, a line takes
    // 3 * 7 statements, one more article look-up and two quantity writes: 24 in all.
    void typ()
    {
        const QByteArray klant = "1";
        int regel = 0;
        for (const char *kode : kTypKodes) {
            const QByteArray k = QByteArray::number(++regel), getypt(kode);
            for (int n = 1; n <= getypt.size(); ++n) {
                // What the field holds after n keys: "1", "14", "144". Each prefix overwrites the
                // same line through the upsert, so the last one remains.
                const QByteArray a = getypt.left(n);
                PGresult *art = run("t_art", {a});
                // A prefix that is no article ends the work for this key; nothing is written for
                // it.
                if (!PQntuples(art)) {
                    PQclear(art);
                    continue;
                }
                PGresult *kl = run("t_klant", {klant});
                const bool korting = PQntuples(kl) && QByteArray(PQgetvalue(kl, 0, 0)) == "J";
                PQclear(kl);
                double prijs = std::strtod(PQgetvalue(art, 0, 5), nullptr);
                bool beslist = false;
                PGresult *afspraak = run("t_afspraak", {klant, a});
                // An agreed price counts when it is not zero and the customer's kortingkeuze is
                // not "J" (the bakery's customers have "N"). It goes before an action price:
                // article 144 becomes 0.50 instead of 1.00.
                if (PQntuples(afspraak) && !korting && std::strtod(PQgetvalue(afspraak, 0, 0), nullptr) != 0) {
                    prijs = std::strtod(PQgetvalue(afspraak, 0, 0), nullptr);
                    beslist = true;
                }
                PQclear(afspraak);
                // The query runs even when the agreed price has decided, so every key costs the
                // same statements; beslist merely skips the loop. Dates are compared as text,
                // which is right for the form year-month-day. Article 215 goes from 2.75 to 0.75.
                PGresult *acties = run("t_acties", {a});
                for (int i = 0; !beslist && i < PQntuples(acties); ++i)
                    if (QByteArray(PQgetvalue(acties, i, 1)) <= "2026-12-17" &&
                        QByteArray(PQgetvalue(acties, i, 2)) >= "2026-12-17") {
                        prijs = std::strtod(PQgetvalue(acties, i, 0), nullptr);
                        beslist = true;
                    }
                PQclear(acties);
                // The values are copied from art into byte arrays, so art is cleared after this
                // call and not before it.
                doe("t_schrijf", {k, a, PQgetvalue(art, 0, 0), PQgetvalue(art, 0, 1), PQgetvalue(art, 0, 3),
                                  PQgetvalue(art, 0, 4), QByteArray::number(prijs)});
                PQclear(art);
                doe("t_rijen", {});
                doe("t_eigen", {klant, a});
            }
            doe("t_art", {getypt});
            doe("t_aantal", {k, "1"});
            doe("t_aantal", {k, "15"});
        }
    }
    double totaal() { return double(pg.waarde("SELECT sum(aantal * prijs) FROM pg_temp.regels").toDouble()); }
    int regels() { return pg.waarde("SELECT count(*) FROM pg_temp.regels").toInt(); }
};

quint64 ServerStatements()
{
    // A running count of the data module's own connection; callers use the difference of two
    // readings. Statements of the raw side go over another connection and are not in it. The data
    // module must exist.
    return db::backend::serverStatementsRun(HoofdDataModule->ZarnDatabase->connection());
}

// What the window costs on the company of the data module: opening on the
// last order, one move, one line typed; with the server's statements of an
// open, a move and a line (0 on SQLite).
struct VensterTijden {
    double open = 0, stap = 0, regel = 0;
    double rawOpen = 0, rawStap = 0, rawRegel = 0;
    quint64 openStatements = 0, stapStatements = 0, regelStatements = 0;
};

double Verwacht(int regels)
{
    // Each line 15 of its article at the price the rules give customer 1.
    double som = 0;
    for (int i = 0; i < regels; ++i) {
        const int a = QByteArray(kTypKodes[i]).toInt();
        // The formula of the agreements in Bakkerij for customer 1 (1 * 37); both have to change
        // together. j = 6 gives 37 + 318 = 355, so article 356 has one too.
        const bool afspraak = [a] {
            for (int j = 0; j < 20; ++j)
                if ((37 + j * 53) % kArtikelen + 1 == a)
                    return true;
            return false;
        }();
        // The order of the tests is the order of the rules: agreed price, then action price, then
        // the article's own price.
        som += 15 * (afspraak ? 0.5 : a % 10 == 5 ? 0.75 : Verkoopprijs(a));
    }
    return som;
}

// Open, move and type; each with its raw counterpart when given (run in
// turns with it), checked to have done the same work.
VensterTijden MeetVenster(int orders, int stappen, const std::function<double()> &rawOpen,
                          const std::function<double(int)> &rawOrder, RawTypist *raw, bool typen)
{
    VensterTijden t;
    double rawTotaal = 0;
    {
        // The statements of an open after the first (what each open then costs).
        const auto open = [] {
            auto *venster = new TOnderhoudOrdersForm(nullptr);
            venster->close();
            delete venster;
        };
        open();
        const quint64 voor = ServerStatements();
        open();
        t.openStatements = ServerStatements() - voor;
    }
    // The two functions take turns, and the times come back in the same order: 0 for the window, 1
    // for the raw side. Closing and deleting the window are part of the time measured here.
    const auto tOpen = bench::bestInTurns(
        {[&] {
             auto *venster = new TOnderhoudOrdersForm(nullptr);
             venster->close();
             delete venster;
         },
         [&] {
             // Without a raw function this turn does nothing and its time has no meaning; the
             // folder run uses only the window's times.
             if (rawOpen)
                 rawTotaal = rawOpen();
         }});
    t.open = tOpen[0];
    t.rawOpen = tOpen[1];
    double stapTotaal = 0;
    {
        TOnderhoudOrdersForm venster(nullptr);
        auto *vorige = venster.findChild<QAbstractButton *>(QStringLiteral("PriorButton"));
        auto *volgende = venster.findChild<QAbstractButton *>(QStringLiteral("NextButton"));
        const quint64 voor = ServerStatements();
        vorige->click();
        t.stapStatements = ServerStatements() - voor;
        // Goes back to the last order, so that the timed moves start there.
        volgende->click();
        const auto tStap = bench::bestInTurns(
            {[&] {
                 // Ends on the order it started from, so every repetition makes the same moves.
                 for (int i = 0; i < stappen; ++i)
                     (i < stappen / 2 ? vorige : volgende)->click();
             },
             [&] {
                 // Set to zero in every repetition, so the check below sees one series. With 1000
                 // orders and 200 steps, i = 0 to 99 reads 1000 down to 901 and i = 100 to 199
                 // reads 900 up to 999.
                 stapTotaal = 0;
                 if (rawOrder)
                     for (int i = 0; i < stappen; ++i)
                         stapTotaal += rawOrder(orders - (i < stappen / 2 ? i : stappen - i));
             }});
        t.stap = tStap[0] / stappen;
        t.rawStap = tStap[1] / stappen;
        venster.close();
    }
    // A sum of zero means the raw statements found no lines, and the ratios would then compare the
    // window with nothing.
    if (rawOpen && (rawTotaal <= 0 || stapTotaal <= 0))
        std::printf("!!! the raw side read no lines (%.1f, %.1f)\n", rawTotaal, stapTotaal);
    if (!typen)
        return t;
    Typist typist;
    // A start value above any real time for std::min. Without a raw side rawRegel keeps it, and
    // opServer reads no raw times from such a result.
    t.regel = t.rawRegel = 1e300;
    const double verwacht = Verwacht(kTypRegels);
    for (int ronde = 0; ronde < kTypRondes; ++ronde) {
        typist.begin();
        // Counter and clock start after begin(), so making the order and its header is not part of
        // the time of a line.
        const quint64 voor = ServerStatements();
        QElapsedTimer klok;
        klok.start();
        typist.typ();
        t.regel = std::min(t.regel, klok.nsecsElapsed() / 1e6 / kTypRegels);
        // The average over the ten lines, rounded down, of the last round; the time above is that
        // of the fastest round.
        t.regelStatements = (ServerStatements() - voor) / kTypRegels;
        // A time counts for something only if the right work was done: ten lines, the expected
        // total and no message. A difference is printed with "!!!" and the run goes on.
        if (typist.regels() != kTypRegels || std::abs(typist.totaal() - verwacht) > 1e-6 || !typist.meldingen().isEmpty())
            std::printf("!!! the window typed other lines (%d lines, total %.2f, expected %.2f; %s)\n", typist.regels(),
                        typist.totaal(), verwacht, qPrintable(typist.meldingen().join(QStringLiteral(" | "))));
        // Cancelled after the check has read the totals and outside the time, so the next round
        // can begin a new order.
        typist.einde();
        if (!raw)
            continue;
        raw->begin();
        klok.restart();
        raw->typ();
        t.rawRegel = std::min(t.rawRegel, klok.nsecsElapsed() / 1e6 / kTypRegels);
        if (raw->regels() != kTypRegels || std::abs(raw->totaal() - verwacht) > 1e-6)
            std::printf("!!! the raw side typed other lines (%d lines, total %.2f, expected %.2f)\n", raw->regels(),
                        raw->totaal(), verwacht);
    }
    return t;
}

// The data module on company 1 of the server database `info`.
void StartOpServer(const QByteArray &info)
{
    const QString server = QLatin1String(db::backend::kServerPrefix) + QString::fromUtf8(info);
    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    // The places are set before the data module is made, since it takes over the aliases in its
    // constructor.
    aliases->setPath(QStringLiteral("ZarnDatabase"), server);
    aliases->setPath(QStringLiteral("ZarnBedrijven"), core::companyListPlace(server));
    // A global pointer that Stop() deletes. Call Stop() before starting on another company.
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    HoofdDataModule->ZetZarnDatabaseMap(core::companyPlace(server, QStringLiteral("1")));
    HuidigBedrijfsNummer = 1;
}

void Stop()
{
    // Every order window must be gone by now; those of MeetVenster are, as they end within that
    // function. This also ends a data module started by bench::StartHoofdDataModule.
    delete HoofdDataModule;
    HoofdDataModule = nullptr;
}

// Prints one row of the table. raw is a divisor and must not be zero; sqlite left at 0 means a row
// without the two SQLite columns.
void Regel(const QByteArray &wat, double venster, double raw, quint64 statements, double sqlite = 0)
{
    std::printf("%-56s %8.2f ms %8.2f ms %6.1f %5llu", wat.constData(), venster, raw, venster / raw,
                static_cast<unsigned long long>(statements));
    if (sqlite > 0)
        std::printf(" %8.2f ms %6.1f", sqlite, venster / sqlite);
    std::printf("\n");
    // Filling and measuring the next company can take long, so each row is shown at once.
    std::fflush(stdout);
}

void opServer(const QString &conninfo)
{
    std::printf("On the server (%s)\n", qPrintable(conninfo));
    std::printf("%-56s %11s %11s %6s %5s %11s %6s\n", "", "window", "raw", "ratio", "stmts", "SQLite", "x SQL");
    // PostgreSQL puts nulls last in ascending order and SQLite puts them first. NULLS FIRST gives
    // the server the order of the SQLite query; NULLS LAST does the same for the descending
    // "laatste".
    const char *regelSql = "SELECT * FROM ordrg WHERE ordernummer = $1 ORDER BY regelnummer NULLS FIRST, "
                           "artikelkode NULLS FIRST";
    // Prepares the three statements pgOrder uses, under names it depends on. They belong to a
    // connection, so this is repeated for each company.
    auto bereid = [&](Pg &pg) {
        PQclear(pg.ok(PQprepare(pg.h, "laatste", "SELECT * FROM ordhg WHERE status < 4 ORDER BY ordernummer DESC "
                                                 "NULLS LAST LIMIT 1", 0, nullptr), "laatste"));
        PQclear(pg.ok(PQprepare(pg.h, "kop", "SELECT * FROM ordhg WHERE ordernummer = $1", 0, nullptr), "kop"));
        PQclear(pg.ok(PQprepare(pg.h, "regels", regelSql, 0, nullptr), "regels"));
    };
    const QString schema = core::companySchema(QStringLiteral("1"));
    // Choosing sizes with BENCH_SIZES leaves out the two companies with 200-line orders and runs
    // just the bakery.
    if (!qEnvironmentVariableIsSet("BENCH_SIZES"))
        for (const int orders : {kOrders, 10 * kOrders}) {
            const QByteArray naam = "bench_ordervenster_" + QByteArray::number(orders / kOrders);
            maakOpServer(conninfo, naam, orders);
            const QByteArray info = metDatabase(conninfo, naam);
            StartOpServer(info);
            Pg pg(info + " options='-csearch_path=" + schema.toUtf8() + "'");
            bereid(pg);
            const VensterTijden t = MeetVenster(
                orders, kStappen, [&] { return pgOrder(pg, "laatste", regelSql, QByteArray()); },
                [&](int o) { return pgOrder(pg, "kop", regelSql, QByteArray::number(o)); }, nullptr, false);
            const QByteArray grootte = QByteArray::number(orders) + " orders of 200 lines";
            Regel("open on the last order, " + grootte, t.open, t.rawOpen, t.openStatements);
            Regel("one move to the next/previous order, " + grootte, t.stap, t.rawStap, t.stapStatements);
            Stop();
        }
    const QList<QByteArray> maten =
        qEnvironmentVariable("BENCH_SIZES", QStringLiteral("1,10,100")).toLatin1().split(',');
    for (const QByteArray &maat : maten) {
        // toInt() gives 0 for text that is no number, so such a piece, an empty one or a negative
        // size is skipped.
        const int orders = maat.toInt() * kOrders;
        if (orders <= 0)
            continue;
        // The window on the same company in a folder first.
        VensterTijden opMap;
        {
            // The data module is stopped inside this block, before tmp goes and removes the folder
            // its database is in.
            QTemporaryDir tmp;
            VulMap(tmp.path(), orders);
            bench::StartHoofdDataModule(tmp.path());
            opMap = MeetVenster(orders, kStappen, {}, {}, nullptr, true);
            Stop();
        }
        const QByteArray naam = "bench_ordervenster_b" + maat;
        maakBakkerijOpServer(conninfo, naam, orders);
        const QByteArray info = metDatabase(conninfo, naam);
        // Done on every run, also for a database that was kept, so the counter stands at the last
        // stored order whatever earlier typing did to it. VulMap does the same for the folder. The
        // connection closes at the end of the statement.
        Pg(info).exec("UPDATE " + core::companyListSchema().toUtf8() + ".bdrksn SET laatsteordernummer = " +
                      QByteArray::number(orders) + " WHERE nummer = 1");
        StartOpServer(info);
        Pg pg(info + " options='-csearch_path=" + schema.toUtf8() + "'");
        bereid(pg);
        // Uses the same connection as pgOrder and needs its search path for the names art, debavl
        // and the others.
        RawTypist raw(pg);
        const VensterTijden t = MeetVenster(
            orders, kStappen, [&] { return pgOrder(pg, "laatste", regelSql, QByteArray()); },
            [&](int o) { return pgOrder(pg, "kop", regelSql, QByteArray::number(o)); }, &raw, true);
        const QByteArray grootte = ", bakery, " + QByteArray::number(orders) + " orders";
        Regel("open on the last order" + grootte, t.open, t.rawOpen, t.openStatements, opMap.open);
        Regel("one move to the next/previous order" + grootte, t.stap, t.rawStap, t.stapStatements, opMap.stap);
        Regel("type one line (3 keys, Tab, Tab, 2 keys, Tab)" + grootte, t.regel, t.rawRegel, t.regelStatements,
              opMap.regel);
        Stop();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform when it is made; with
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PG")) {
        opServer(qEnvironmentVariable("BENCH_PG"));
        return 0;
    }
    QTemporaryDir tmp;
    std::printf("filling %d orders of %d lines ...\n", kOrders, kRegels);
    maakGegevens(tmp.path());
    bench::StartHoofdDataModule(tmp.path());

    double open = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        auto *venster = new TOnderhoudOrdersForm(nullptr);
        // The clock is read right after the constructor, so this time leaves out closing and
        // deleting, unlike the one in MeetVenster.
        open = std::min(open, t.nsecsElapsed() / 1e6);
        venster->close();
        delete venster;
    }
    double stap = 0;
    {
        TOnderhoudOrdersForm venster(nullptr);
        auto *vorige = venster.findChild<QAbstractButton *>(QStringLiteral("PriorButton"));
        auto *volgende = venster.findChild<QAbstractButton *>(QStringLiteral("NextButton"));
        // The time of a whole series divided by its number of moves gives the time of one.
        stap = bench::best([&] {
            for (int i = 0; i < kStappen; ++i)
                (i < kStappen / 2 ? vorige : volgende)->click();
        }) / kStappen;
        venster.close();
    }

    bench::Raw raw(QDir(core::dataFolder(tmp.path())).filePath(QStringLiteral("1")));
    const char *regelSql = "SELECT * FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode";
    // Preparing and finalizing the statements are part of this time, whereas on the server they
    // are prepared once beforehand.
    const double rawOpen = bench::best([&] {
        sqlite3_stmt *h = raw.prepare("SELECT * FROM ordhg WHERE Status < 4 ORDER BY OrderNummer DESC LIMIT 1");
        sqlite3_stmt *r = raw.prepare(regelSql);
        rawOrder(h, r);
        sqlite3_finalize(h);
        sqlite3_finalize(r);
    });
    const double rawStap = bench::best([&] {
        sqlite3_stmt *h = raw.prepare("SELECT * FROM ordhg WHERE OrderNummer = ?");
        sqlite3_stmt *r = raw.prepare(regelSql);
        for (int i = 0; i < kStappen; ++i) {
            // The same orders as in MeetVenster: 1000 down to 901, then 900 up to 999.
            sqlite3_bind_int(h, 1, kOrders - (i < kStappen / 2 ? i : kStappen - i));
            rawOrder(h, r);
            // rawOrder leaves h on its row, and SQLite refuses a new binding on a statement that
            // has not been reset.
            sqlite3_reset(h);
        }
        sqlite3_finalize(h);
        sqlite3_finalize(r);
    }) / kStappen;

    std::printf("%-62s %10s %10s %7s\n", "", "window", "raw", "ratio");
    std::printf("%-62s %7.1f ms %7.2f ms %7.1f\n", "open the order window on the last order (200 lines)", open, rawOpen,
                open / rawOpen);
    std::printf("%-62s %7.2f ms %7.2f ms %7.1f\n", "one move to the next/previous order (200 lines)", stap, rawStap,
                stap / rawStap);
    return 0;
}
