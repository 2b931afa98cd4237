// Ten years of orders: 300,000 headers (every one below status 4, the
// search's worst case) with 3,000,000 lines and 3,000 customers. Times the
// order search as the window uses it (open on a search field and one grid
// page of 25 rows, which the grid reads without counting the rows; a filter
// per keystroke) and
// the order table's moves (opening on the last order with its lines, moving
// order by order), each through the engine and through the sqlite3 C API
// on the same file. Best of five; ratios engine / raw.
//   bench_orders [folder]   (default: a temporary folder, filled once)

#include "bestof.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "orders/zoeken/orderzoekregels.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// BENCH_ORDERS=n fills n headers instead (a quick run).
const int kOrders = qEnvironmentVariableIsSet("BENCH_ORDERS") ? qEnvironmentVariableIntValue("BENCH_ORDERS") : 300000;
// Multiplies the header count in both the fill and the printed total: 300,000 headers x 10 gives
// the 3,000,000 lines.
constexpr int kRegelsPerOrder = 10;
constexpr int kKlanten = 3000;
constexpr int kPagina = 25;

// Sixteen names, picked with % 16 in vul; change that number along with the list. Customer 1
// becomes "Jansen 1", customer 16 "Bakker 16".
const char *const kNamen[] = {"Bakker", "Jansen", "de Vries", "Visser", "Smit", "Mulder", "Bos", "Peters",
                              "Hendriks", "Dekker", "van Dijk", "Meijer", "Kok", "Brouwer", "Vos", "Willems"};

// Lets the engine create the tables from the catalogue, then fills them through the C API with
// prepared statements in one transaction. main calls it only when the folder holds no database
// file yet.
void vul(const QString &map)
{
    {
        // The inner block ends the engine's session and database before raw opens the file,
        // because SQLite cannot leave WAL mode while another connection has it open.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Bedrijf"));
        d.setPath(map);
        d.open();
        core::TableCatalog catalogus;
        catalogue::registerCatalogueTables(catalogus);
        orders::registerOrderTables(catalogus);
        core::createMissingTables(d, catalogus, core::TableFolder::Company);
    }
    bench::Raw raw(map);
    // Filling only: no journal to keep for a file made from nothing.
    sqlite3_exec(raw.h, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
    // One transaction around the whole fill; otherwise SQLite would commit after every single
    // insert, millions of times.
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *k = raw.prepare("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, Zoekveld1, Zoekveld2) VALUES (?,?,?,?)");
    for (int i = 1; i <= kKlanten; ++i) {
        const QByteArray naam = QByteArray(kNamen[i % 16]) + " " + QByteArray::number(i);
        sqlite3_bind_int(k, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text while binding. The next two binds depend on
        // it, as their temporary byte arrays are gone by the time sqlite3_step runs.
        sqlite3_bind_text(k, 2, naam.constData(), -1, SQLITE_TRANSIENT);
        // First six characters in upper case: "Jansen 1" gives "JANSEN", while the short "Bos 6"
        // keeps its number as "BOS 6".
        sqlite3_bind_text(k, 3, naam.left(6).toUpper().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(k, 4, QByteArray("PLAATS").constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(k);
        // A statement must be reset before it can be bound again. Reset keeps the old bindings, so
        // a column left unbound in a later round would repeat the previous row's value.
        sqlite3_reset(k);
    }
    sqlite3_finalize(k);
    sqlite3_stmt *h = raw.prepare("INSERT INTO ordhg (OrderNummer, DebiteurNummer, OrderDatum, AfleverDatum, Status, "
                                  "ZarnDebiteurNaam, ZarnDebiteurAdres, ZarnDebiteurWoonplaats, FaktuurKode) "
                                  "VALUES (?,?,?,?,?,?,?,?,'1')");
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, AfleverDatum, Status, "
                                  "DebiteurNummer, Aantal, Type, Prijs, BRCKode) VALUES (?,?,?,?,?,?,?,'N',?,'B')");
    const QDate begin(2016, 1, 1);
    for (int o = 1; o <= kOrders; ++o) {
        const int klant = 1 + (o * 7919) % kKlanten;
        // 82 orders a day: orders 1 to 81 fall on 2016-01-01, order 82 on the next day, and order
        // 300,000 lands 3,658 days on, in January 2026. That gives the ten years.
        const QByteArray datum = begin.addDays(o / 82).toString(Qt::ISODate).toUtf8();
        const QByteArray naam = QByteArray(kNamen[klant % 16]) + " " + QByteArray::number(klant);
        const QByteArray adres = "Dorpsstraat " + QByteArray::number(klant % 200);
        const QByteArray plaats = "Plaats " + QByteArray::number(klant % 50);
        // Cycles through 2, 3, 1 for orders 1, 2, 3, so no header reaches status 4.
        const int status = 1 + o % 3;
        sqlite3_bind_int(h, 1, o);
        sqlite3_bind_int(h, 2, klant);
        sqlite3_bind_text(h, 3, datum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 4, datum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(h, 5, status);
        sqlite3_bind_text(h, 6, naam.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 7, adres.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 8, plaats.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(h);
        sqlite3_reset(h);
        for (int l = 1; l <= kRegelsPerOrder; ++l) {
            sqlite3_bind_int(r, 1, o);
            sqlite3_bind_int(r, 2, l);
            sqlite3_bind_int(r, 3, 100 + l);
            sqlite3_bind_text(r, 4, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(r, 5, status);
            sqlite3_bind_int(r, 6, klant);
            // The quantity equals the line number, so the ten lines of an order add up to 55.
            sqlite3_bind_double(r, 7, l);
            sqlite3_bind_double(r, 8, 1.25);
            sqlite3_step(r);
            sqlite3_reset(r);
        }
    }
    sqlite3_finalize(h);
    sqlite3_finalize(r);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    // ANALYZE comes after the rows are in, so that the planner's statistics describe the full
    // tables. The journal mode can only change outside a transaction, hence after COMMIT; WAL then
    // stays recorded in the file for later connections.
    sqlite3_exec(raw.h, "ANALYZE; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

// One grid page of the query, as the grid reads it.
int pagina(db::Dataset &q)
{
    int n = 0;
    q.first();
    while (!q.eof() && n < kPagina) {
        // Adds 1 for a row with a nonzero order number. A row without one is read past and does
        // not fill the page.
        n += q.fieldByName(QStringLiteral("OrderNummer")).asInteger() != 0;
        q.next();
    }
    return n;
}

// Raw counterpart of pagina. It prepares and finalizes on each call, so the timings include
// compiling the SQL. An empty waarde binds nothing, which suits SQL without a parameter.
int rawPagina(bench::Raw &raw, const QByteArray &sql, const QByteArray &waarde = {})
{
    sqlite3_stmt *st = raw.prepare(sql);
    if (!waarde.isEmpty())
        sqlite3_bind_text(st, 1, waarde.constData(), -1, SQLITE_TRANSIENT);
    int n = 0;
    // The count is tested before the step, so no row is fetched beyond a full page. Rows count by
    // their fifth column (index 4), which ties this loop to the column order of the SQL passed in.
    while (n < kPagina && sqlite3_step(st) == SQLITE_ROW)
        n += sqlite3_column_int(st, 4) != 0;
    sqlite3_finalize(st);
    return n;
}

// A ratio above 1 means the engine is slower than raw. The widths match the heading printed in
// main: 9 digits plus " ms" fill its 12 characters.
void regel(const char *wat, double motor, double raw)
{
    std::printf("%-58s %9.1f ms %9.1f ms %6.2f\n", wat, motor, raw, motor / raw);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the session, database and raw connection, so it is destroyed after them and
    // the folder is removed once they are gone.
    QTemporaryDir tijdelijk;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path();
    QDir().mkpath(map);
    // An existing file is used as it stands, whatever BENCH_ORDERS says. Run a kept folder with
    // the count it was filled with, since the raw moves further down compute order numbers from
    // kOrders.
    if (!QFile::exists(QDir(map).filePath(db::Database::databaseFileName()))) {
        std::printf("filling %d headers, %d lines ...\n", kOrders, kOrders * kRegelsPerOrder);
        // Without the flush a buffered stdout could hold the message back until the long fill is
        // over.
        std::fflush(stdout);
        vul(map);
    }
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database zarn(&sessie, QStringLiteral("ZarnDatabase"));
    zarn.setPath(map);
    zarn.open();
    bench::Raw raw(map);
    std::printf("%-58s %12s %12s %6s\n", "", "engine", "raw", "ratio");

    // The search opening on each field: query open, one page.
    for (int veld : {orderzoeken::Adres, orderzoeken::AfleverDatum, orderzoeken::Klantnaam, orderzoeken::OrderNummer,
                     orderzoeken::Woonplaats, orderzoeken::Zoekveld1, orderzoeken::Zoekveld2}) {
        db::Query q(&zarn, orderzoeken::ZoekSql(veld));
        q.setFilterOptions(db::FilterCaseInsensitive | db::FilterNoPartialCompare);
        // Closing first makes each run execute the query anew instead of timing an already open
        // one.
        const double motor = bench::best([&] {
            q.close();
            q.open();
            pagina(q);
        });
        const QByteArray sql = orderzoeken::ZoekSql(veld).toUtf8();
        const double r = bench::best([&] { rawPagina(raw, sql); });
        regel(qPrintable(QStringLiteral("search opens on %1 (one page)").arg(orderzoeken::ZoekveldItems()[veld])),
              motor, r);
    }

    // Narrowing per keystroke: Klantnaam >= B, BA, BAK, BAKK.
    {
        db::Query q(&zarn, orderzoeken::ZoekSql(orderzoeken::Klantnaam));
        q.setFilterOptions(db::FilterCaseInsensitive | db::FilterNoPartialCompare);
        // Opened outside the timing: a keystroke costs only the filter change and the page read
        // after it.
        q.open();
        const QStringList toetsen = {QStringLiteral("B"), QStringLiteral("BA"), QStringLiteral("BAK"), QStringLiteral("BAKK")};
        const double motor = bench::best([&] {
            for (const QString &t : toetsen) {
                q.setFilter(orderzoeken::Filter(orderzoeken::Klantnaam, 1, t));
                q.setFiltered(true);
                pagina(q);
            }
            // Puts the query back to unfiltered, so that the next run starts like the first.
            q.setFiltered(false);
        }) / toetsen.size();
        // Wraps the search SQL so the condition applies to its result. NOCASE matches the engine's
        // case-insensitive filter option: "B" also finds names starting with a small b.
        const QByteArray sql = "SELECT * FROM (" + orderzoeken::ZoekSql(orderzoeken::Klantnaam).toUtf8()
                               + ") WHERE ZarnDebiteurNaam >= ? COLLATE NOCASE";
        const double r = bench::best([&] {
            for (const QString &t : toetsen)
                rawPagina(raw, sql, t.toUtf8());
        }) / toetsen.size();
        regel("one keystroke, Klantnaam >= (one page)", motor, r);

        // Filters on the order number while q still runs the Klantnaam query; the raw SQL below
        // wraps that same query. The divisor 4 is the number of keystrokes in both lists.
        const double motorNr = bench::best([&] {
            for (const QString &t : {QStringLiteral("2"), QStringLiteral("29"), QStringLiteral("299"), QStringLiteral("2999")}) {
                q.setFilter(orderzoeken::Filter(orderzoeken::OrderNummer, 1, t));
                q.setFiltered(true);
                pagina(q);
            }
            q.setFiltered(false);
        }) / 4;
        // rawPagina binds its value as text; the cast makes the comparison numeric.
        const QByteArray sqlNr = "SELECT * FROM (" + orderzoeken::ZoekSql(orderzoeken::Klantnaam).toUtf8()
                                 + ") WHERE OrderNummer >= CAST(? AS INTEGER)";
        const double rNr = bench::best([&] {
            for (const char *t : {"2", "29", "299", "2999"})
                rawPagina(raw, sqlNr, t);
        }) / 4;
        regel("one keystroke, OrderNummer >= (one page)", motorNr, rNr);
    }

    // The order table: opening on the last order with its lines, then
    // moving back and forth order by order.
    {
        db::Table hoofd(&zarn, QStringLiteral("ordhg.DB"));
        hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
        db::Table regels(&zarn, QStringLiteral("ordrg.DB"));
        db::DataSource hoofdDS(&hoofd);
        // Links the lines to the header's current OrderNummer, so moving hoofd decides which lines
        // regels shows.
        regels.setMasterSource(&hoofdDS);
        regels.setMasterFields(QStringLiteral("OrderNummer"));
        // Walks the current order's lines to the end and reads a field from each, so the rows are
        // really fetched.
        const auto leesRegels = [&] {
            int n = 0;
            regels.first();
            while (!regels.eof()) {
                n += regels.fieldByName(QStringLiteral("Aantal")).asInteger();
                regels.next();
            }
            return n;
        };
        // Details close before their master and open after it. The run leaves hoofd on the last
        // order, where the stepping test below begins.
        const double motorOpen = bench::best([&] {
            regels.close();
            hoofd.close();
            hoofd.open();
            regels.open();
            hoofd.last();
            leesRegels();
        });
        // Steps h to a header and reads that order's lines through r. It resets r but leaves h to
        // the caller. Indexes 0 and 8 count in the tables' own column order because of SELECT *,
        // so a column inserted earlier shifts them.
        const auto rawOrder = [&](sqlite3_stmt *h, sqlite3_stmt *r) {
            sqlite3_step(h);
            sqlite3_bind_int(r, 1, sqlite3_column_int(h, 0));
            int n = 0;
            while (sqlite3_step(r) == SQLITE_ROW)
                n += sqlite3_column_int(r, 8);
            sqlite3_reset(r);
            return n;
        };
        const double rawOpen = bench::best([&] {
            sqlite3_stmt *h = raw.prepare("SELECT * FROM ordhg ORDER BY OrderNummer DESC LIMIT 1");
            sqlite3_stmt *r = raw.prepare("SELECT * FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode");
            rawOrder(h, r);
            sqlite3_finalize(h);
            sqlite3_finalize(r);
        });
        regel("open on the last order with its lines", motorOpen, rawOpen);

        constexpr int kStappen = 200;
        const double motorStap = bench::best([&] {
            for (int i = 0; i < kStappen; ++i) {
                // A hundred moves back, then a hundred forward, ending on the last order again so
                // that runs start from the same place. This takes at least 101 headers.
                i < kStappen / 2 ? hoofd.prior() : hoofd.next();
                leesRegels();
            }
        }) / kStappen;
        const double rawStap = bench::best([&] {
            sqlite3_stmt *h = raw.prepare("SELECT * FROM ordhg WHERE OrderNummer = ?");
            sqlite3_stmt *r = raw.prepare("SELECT * FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode");
            for (int i = 0; i < kStappen; ++i) {
                // With 300,000 headers, i = 0 asks for 300000, i = 99 for 299901, i = 100 for
                // 299900 and i = 199 for 299999: down and back up again.
                sqlite3_bind_int(h, 1, kOrders - (i < kStappen / 2 ? i : kStappen - i));
                rawOrder(h, r);
                // rawOrder leaves h stepped, and binding the next number would fail without this
                // reset.
                sqlite3_reset(h);
            }
            sqlite3_finalize(h);
            sqlite3_finalize(r);
        }) / kStappen;
        regel("one move to the next/previous order with its lines", motorStap, rawStap);
    }
    return 0;
}
