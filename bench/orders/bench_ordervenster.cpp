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
// reads through libpq.

#include "bestof.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/start/mapnamen.h"
#include "orders/invoer/onderhoudorders.h"
#include "orders/ordertables.h"

#include <libpq-fe.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kOrders = 1000;
constexpr int kRegels = 200;
constexpr int kStappen = 200;

void maakGegevens(const QString &root)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    bench::MaakBedrijf(root, d, c);
    d.close();
    bench::Raw raw(QDir(core::dataFolder(root)).filePath(QStringLiteral("1")));
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *a = raw.prepare("INSERT INTO art (Kode, Omschrijving, Verkoopprijs, Type) VALUES (?, ?, 1.5, 'N')");
    for (int i = 1; i <= kRegels; ++i) {
        const QByteArray oms = "Artikel " + QByteArray::number(i);
        sqlite3_bind_int(a, 1, i);
        sqlite3_bind_text(a, 2, oms.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(a);
        sqlite3_reset(a);
    }
    sqlite3_exec(raw.h, "INSERT INTO debavl (DebiteurNummer, DebiteurNaam, AfleverNaam) VALUES (1, 'Jansen', 'Jansen')",
                 nullptr, nullptr, nullptr);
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

double rawOrder(sqlite3_stmt *h, sqlite3_stmt *r)
{
    sqlite3_step(h);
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
    std::fprintf(stderr, "libpq: %s: %s\n", wat, PQerrorMessage(h));
    std::exit(2);
}

struct Pg
{
    PGconn *h;
    explicit Pg(const QByteArray &conninfo) : h(PQconnectdb(conninfo.constData()))
    {
        if (PQstatus(h) != CONNECTION_OK)
            pgFout(h, "connect");
        PQsetNoticeProcessor(h, [](void *, const char *) {}, nullptr);
    }
    ~Pg() { PQfinish(h); }
    PGresult *ok(PGresult *r, const char *wat)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
            pgFout(h, wat);
        return r;
    }
    void exec(const QByteArray &sql) { PQclear(ok(PQexec(h, sql.constData()), sql.constData())); }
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
        if (PQputCopyData(h, buf.constData(), int(buf.size())) != 1 || PQputCopyEnd(h, nullptr) != 1)
            pgFout(h, "COPY");
        PGresult *r = PQgetResult(h);
        ok(r, "COPY");
        PQclear(r);
        while ((r = PQgetResult(h)))
            PQclear(r);
    }
};

QByteArray metDatabase(const QString &conninfo, const QByteArray &naam)
{
    return conninfo.toUtf8() + " dbname=" + naam; // the last dbname counts
}

// The program's places on the server database `naam`: the company list with
// company 1, the template's schema and company 1's tables, filled with
// `orders` orders of kRegels lines (once; a database of that size is kept).
void maakOpServer(const QString &conninfo, const QByteArray &naam, int orders)
{
    const QByteArray maat = QByteArray::number(orders) + " orders of " + QByteArray::number(kRegels) + " lines";
    {
        Pg beheer(conninfo.toUtf8());
        if (beheer.waarde("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '" + naam +
                          "'") == maat)
            return;
        std::printf("filling %s on the server (%s) ...\n", naam.constData(), maat.constData());
        std::fflush(stdout);
        beheer.exec("DROP DATABASE IF EXISTS " + naam);
        beheer.exec("CREATE DATABASE " + naam + " TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C' ENCODING 'UTF8'");
    }
    const QByteArray info = metDatabase(conninfo, naam);
    {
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
    Pg pg(info + " options='-csearch_path=" + core::companySchema(QStringLiteral("1")).toUtf8() + "'");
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
    pg.exec("ANALYZE");
    Pg beheer(conninfo.toUtf8());
    beheer.exec("COMMENT ON DATABASE " + naam + " IS '" + maat + "'");
}

double pgOrder(Pg &pg, const char *kop, const char *regels, const QByteArray &nummer)
{
    const char *waarden[1] = {nummer.constData()};
    PGresult *h = pg.ok(PQexecPrepared(pg.h, kop, nummer.isNull() ? 0 : 1, waarden, nullptr, nullptr, 0), kop);
    const QByteArray order(PQgetvalue(h, 0, PQfnumber(h, "ordernummer")));
    PQclear(h);
    const char *orderWaarde[1] = {order.constData()};
    PGresult *r = pg.ok(PQexecPrepared(pg.h, "regels", 1, orderWaarde, nullptr, nullptr, 0), regels);
    const int aantal = PQfnumber(r, "aantal"), prijs = PQfnumber(r, "prijs");
    double totaal = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        totaal += std::strtod(PQgetvalue(r, i, aantal), nullptr) * std::strtod(PQgetvalue(r, i, prijs), nullptr);
    PQclear(r);
    return totaal;
}

void opServer(const QString &conninfo)
{
    std::printf("On the server (%s)\n", qPrintable(conninfo));
    std::printf("%-62s %10s %10s %7s\n", "", "window", "raw", "ratio");
    for (const int orders : {kOrders, 10 * kOrders}) {
        const QByteArray naam = "bench_ordervenster_" + QByteArray::number(orders / kOrders);
        maakOpServer(conninfo, naam, orders);
        const QByteArray info = metDatabase(conninfo, naam);
        const QString server = QLatin1String(db::backend::kServerPrefix) + QString::fromUtf8(info);
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), server);
        aliases->setPath(QStringLiteral("ZarnBedrijven"), core::companyListPlace(server));
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        HoofdDataModule->ZetZarnDatabaseMap(core::companyPlace(server, QStringLiteral("1")));
        HuidigBedrijfsNummer = 1;

        Pg pg(info + " options='-csearch_path=" + core::companySchema(QStringLiteral("1")).toUtf8() + "'");
        const char *regelSql = "SELECT * FROM ordrg WHERE ordernummer = $1 ORDER BY regelnummer NULLS FIRST, "
                               "artikelkode NULLS FIRST";
        PQclear(pg.ok(PQprepare(pg.h, "laatste", "SELECT * FROM ordhg WHERE status < 4 ORDER BY ordernummer DESC "
                                                 "NULLS LAST LIMIT 1", 0, nullptr), "laatste"));
        PQclear(pg.ok(PQprepare(pg.h, "kop", "SELECT * FROM ordhg WHERE ordernummer = $1", 0, nullptr), "kop"));
        PQclear(pg.ok(PQprepare(pg.h, "regels", regelSql, 0, nullptr), "regels"));

        double open = 0, rawOpen = 0, totaal = 0, rawTotaal = 0;
        const auto tOpen = bench::bestInTurns(
            {[&] {
                 auto *venster = new TOnderhoudOrdersForm(nullptr);
                 venster->close();
                 delete venster;
             },
             [&] { rawTotaal = pgOrder(pg, "laatste", regelSql, QByteArray()); }});
        open = tOpen[0];
        rawOpen = tOpen[1];
        double stap = 0, rawStap = 0;
        {
            TOnderhoudOrdersForm venster(nullptr);
            auto *vorige = venster.findChild<QAbstractButton *>(QStringLiteral("PriorButton"));
            auto *volgende = venster.findChild<QAbstractButton *>(QStringLiteral("NextButton"));
            const auto tStap = bench::bestInTurns(
                {[&] {
                     for (int i = 0; i < kStappen; ++i)
                         (i < kStappen / 2 ? vorige : volgende)->click();
                 },
                 [&] {
                     totaal = 0;
                     for (int i = 0; i < kStappen; ++i)
                         totaal += pgOrder(pg, "kop", regelSql,
                                           QByteArray::number(orders - (i < kStappen / 2 ? i : kStappen - i)));
                 }});
            stap = tStap[0] / kStappen;
            rawStap = tStap[1] / kStappen;
            venster.close();
        }
        if (rawTotaal != kRegels * 3.0 || totaal != kStappen * kRegels * 3.0)
            std::printf("!!! the raw side read other orders than it should (%.1f, %.1f)\n", rawTotaal, totaal);
        const QByteArray grootte = QByteArray::number(orders) + " orders";
        std::printf("%-62s %7.1f ms %7.2f ms %7.1f\n",
                    ("open the order window on the last order, " + grootte).constData(), open, rawOpen, open / rawOpen);
        std::printf("%-62s %7.2f ms %7.2f ms %7.1f\n", ("one move to the next/previous order, " + grootte).constData(),
                    stap, rawStap, stap / rawStap);
        std::fflush(stdout);
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
    }
}

} // namespace

int main(int argc, char **argv)
{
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
        open = std::min(open, t.nsecsElapsed() / 1e6);
        venster->close();
        delete venster;
    }
    double stap = 0;
    {
        TOnderhoudOrdersForm venster(nullptr);
        auto *vorige = venster.findChild<QAbstractButton *>(QStringLiteral("PriorButton"));
        auto *volgende = venster.findChild<QAbstractButton *>(QStringLiteral("NextButton"));
        stap = bench::best([&] {
            for (int i = 0; i < kStappen; ++i)
                (i < kStappen / 2 ? vorige : volgende)->click();
        }) / kStappen;
        venster.close();
    }

    bench::Raw raw(QDir(core::dataFolder(tmp.path())).filePath(QStringLiteral("1")));
    const char *regelSql = "SELECT * FROM ordrg WHERE OrderNummer = ? ORDER BY RegelNummer, ArtikelKode";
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
            sqlite3_bind_int(h, 1, kOrders - (i < kStappen / 2 ? i : kStappen - i));
            rawOrder(h, r);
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
