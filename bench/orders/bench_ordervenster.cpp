// The order window on orders of 200 lines each (1,000 orders, 200,000 lines):
// opening it, which shows the last order with its first twelve rows and its
// total, and moving order by order with the navigator (100 back, 100 on),
// against the same reads through the sqlite3 C API (the header, then every
// line of the order in its order). Best of five; ratios window / raw.
//   bench_ordervenster

#include "bestof.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "orders/invoer/onderhoudorders.h"
#include "orders/ordertables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
