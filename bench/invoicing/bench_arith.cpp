// The invoicing arithmetic over a year of a bakery of 300 customers (75,000
// orders of 10 lines, 750,000 lines): the net amount of every line and the
// totals of every order as the register and the bookkeeping transfer count
// them, against the raw sqlite3 read of the same lines. The arithmetic should
// cost under a tenth of the read. Then the draw of an invoice number inside
// a transaction, per draw, and a transaction of one invoice with its number.
// Best of five, the two sides in turns.
//   bench_arith [folder]   (default: a temporary folder)
//   BENCH_ARITH_ONLY=1 bench_arith   the arithmetic alone, for a profiler

#include "bestof.h"
#include "rawsqlite.h"

#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/faktuurnummers.h"
#include "invoicing/invoicetables.h"
#include "invoicing/ordertotalen.h"
#include "invoicing/regelbedrag.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace invoicing;

constexpr int kKlanten = 300;
constexpr int kOrders = 75000;
constexpr int kRegels = 10;

// The lines as the tables hold them, in plain values: what the net amount
// reads, and what the totals read besides it.
struct Regel {
    FaktuurRegel regel;
    TotaalRegel totaal;
};
struct Order {
    int klant;
    int eerste; // index of its first line
};

void Vul(const QString &map)
{
    {
        db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&sessie, QStringLiteral("Bedrijf"));
        QDir().mkpath(map);
        d.setPath(map);
        d.open();
        core::TableCatalog catalogus;
        orders::registerOrderTables(catalogus);
        invoicing::registerInvoiceTables(catalogus);
        core::createMissingTables(d, catalogus, core::TableFolder::Company);
    }
    bench::Raw raw(map);
    sqlite3_exec(raw.h, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Status, DebiteurNummer, "
                                  "Aantal, Type, Prijs, BTW, Korting, BRCKode, Opmerking) "
                                  "VALUES (?,?,?,3,?,?,?,?,?,?,?,?)");
    static const char *const btw[] = {"L", "L", "L", "H", "N"};
    for (int o = 1; o <= kOrders; ++o) {
        for (int n = 1; n <= kRegels; ++n) {
            const int i = o * kRegels + n;
            sqlite3_bind_int(r, 1, o);
            sqlite3_bind_int(r, 2, n);
            sqlite3_bind_int(r, 3, 100 + i % 400);
            sqlite3_bind_int(r, 4, 1 + o % kKlanten);
            sqlite3_bind_double(r, 5, 1 + i % 24);
            sqlite3_bind_text(r, 6, n == kRegels && o % 7 == 0 ? "T" : "N", -1, SQLITE_STATIC);
            sqlite3_bind_double(r, 7, 0.35 + (i % 97) * 0.05);
            sqlite3_bind_text(r, 8, btw[i % 5], -1, SQLITE_STATIC);
            if (i % 3 == 0)
                sqlite3_bind_double(r, 9, 5);
            else
                sqlite3_bind_null(r, 9);
            sqlite3_bind_text(r, 10, i % 50 == 0 ? "C" : "B", -1, SQLITE_STATIC);
            if (i % 40 == 0)
                sqlite3_bind_text(r, 11, "Krat 12 (Statiegeld)", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(r, 11);
            sqlite3_step(r);
            sqlite3_reset(r);
        }
    }
    sqlite3_finalize(r);
    sqlite3_exec(raw.h, "INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (20260000); COMMIT; PRAGMA journal_mode=WAL",
                 nullptr, nullptr, nullptr);
}

const char *const kLees = "SELECT OrderNummer, DebiteurNummer, Prijs, Aantal, BTW, Korting, BRCKode, Type, Opmerking "
                          "FROM ordrg ORDER BY OrderNummer, RegelNummer, ArtikelKode";

// The raw read: every field the arithmetic needs, of every line.
double LeesRauw(const bench::Raw &raw)
{
    sqlite3_stmt *st = raw.prepare(kLees);
    double som = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        som += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_double(st, 2) +
               sqlite3_column_double(st, 3) + sqlite3_column_double(st, 5);
        for (int c : {4, 6, 7, 8})
            if (const unsigned char *t = sqlite3_column_text(st, c))
                som += t[0];
    }
    sqlite3_finalize(st);
    return som;
}

QString Tekst(sqlite3_stmt *st, int c)
{
    const unsigned char *t = sqlite3_column_text(st, c);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void Laad(const bench::Raw &raw, std::vector<Regel> &regels, std::vector<Order> &orders)
{
    sqlite3_stmt *st = raw.prepare(kLees);
    int vorige = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int order = sqlite3_column_int(st, 0);
        if (order != vorige) {
            orders.push_back({sqlite3_column_int(st, 1), int(regels.size())});
            vorige = order;
        }
        Regel r;
        r.regel.Prijs = sqlite3_column_double(st, 2);
        r.regel.Aantal = sqlite3_column_double(st, 3);
        r.regel.BTW = Tekst(st, 4);
        if (sqlite3_column_type(st, 5) != SQLITE_NULL)
            r.regel.Korting = sqlite3_column_double(st, 5);
        r.regel.BRCKode = Tekst(st, 6);
        r.totaal.Korting = r.regel.Korting;
        r.totaal.BTW = r.regel.BTW;
        r.totaal.Type = Tekst(st, 7);
        r.totaal.Tekst = Tekst(st, 8);
        regels.push_back(std::move(r));
    }
    sqlite3_finalize(st);
}

// Customers of every kind: a third bakeries with the surcharge, a tenth
// commission customers with charged crates, some not liable for VAT.
TotaalKlant KlantVan(int nummer)
{
    TotaalKlant k;
    k.BTWPlichtig = nummer % 9 == 0 ? QStringLiteral("N") : QStringLiteral("J");
    if (nummer % 10 == 0) {
        k.OpBakMatrix = QStringLiteral("C");
        k.CommissiePerc = 12.5;
        k.Fust = QStringLiteral("J");
    } else {
        k.OpBakMatrix = nummer % 3 == 0 ? QStringLiteral("J") : QStringLiteral("N");
    }
    return k;
}

// Net amount of every line; register and transfer totals of every order.
// (Rounding each line amount to cents is the statistics' posting.)
double Reken(std::vector<Regel> &regels, const std::vector<Order> &orders, const std::vector<TotaalKlant> &klanten)
{
    const PrijsKonstanten prijzen{QStringLiteral("N"), 21, 9};
    const TotaalInstellingen instellingen{21, 9, 2.75};
    const QString korting = QStringLiteral("J");
    double som = 0;
    for (size_t o = 0; o < orders.size(); ++o) {
        const TotaalKlant &klant = klanten[orders[o].klant];
        OrderTotalenTeller faktuurregister(Totaalsoort::Register, klant, instellingen);
        OrderTotalenTeller overboeking(Totaalsoort::Overboeking, klant, instellingen);
        const size_t tot = o + 1 < orders.size() ? size_t(orders[o + 1].eerste) : regels.size();
        for (size_t i = size_t(orders[o].eerste); i < tot; ++i) {
            Regel &r = regels[i];
            const RegelBedrag b = NettoRegelBedrag(prijzen, korting, r.regel);
            r.totaal.Netto = b.Netto;
            faktuurregister.Tel(r.totaal);
            overboeking.Tel(r.totaal);
            som += b.Korting;
        }
        const OrderTotalen r = faktuurregister.Totalen();
        som += r.Bruto + r.KortingsCijfer + overboeking.Totalen().Bruto;
    }
    return som;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tijdelijk;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path();
    const QString map = QDir(root).filePath(QStringLiteral("Data/1"));
    const QString lijst = QDir(root).filePath(QStringLiteral("Data"));
    QDir().mkpath(map);
    if (!QFileInfo::exists(QDir(map).filePath(db::Database::databaseFileName())))
        Vul(map);

    bench::Raw raw(map);
    std::vector<Regel> regels;
    std::vector<Order> orders;
    Laad(raw, regels, orders);
    std::vector<TotaalKlant> klanten;
    for (int k = 0; k <= kKlanten; ++k)
        klanten.push_back(KlantVan(k));

    volatile double uit = 0;
    // For a profiler: the arithmetic alone, twenty times.
    if (qEnvironmentVariableIsSet("BENCH_ARITH_ONLY")) {
        for (int i = 0; i < 20; ++i)
            uit = uit + Reken(regels, orders, klanten);
        return 0;
    }
    const std::vector<double> t = bench::bestInTurns({
        [&] { uit = uit + Reken(regels, orders, klanten); },
        [&] { uit = uit + LeesRauw(raw); },
    });
    const double perRegel = 1000.0 / double(regels.size());
    std::printf("%zu lines, %zu orders\n", regels.size(), orders.size());
    std::printf("%-58s %9.1f ms %7.3f us/line\n", "amounts and totals (register and transfer)", t[0], t[0] * perRegel);
    std::printf("%-58s %9.1f ms %7.3f us/line\n", "raw sqlite3 read of the same lines", t[1], t[1] * perRegel);
    std::printf("%-58s %9.3f\n", "arithmetic / raw read (goal: under 0.1)", t[0] / t[1]);

    // Invoice numbers, in the company folder and the company list beside it.
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database bedrijven(&sessie, QStringLiteral("ZarnBedrijfDatabase"));
    bedrijven.setPath(lijst);
    bedrijven.open();
    if (!bedrijven.tableExists(QStringLiteral("bdrksn"))) {
        using namespace db::fields;
        bedrijven.createTable(table("bdrksn", {integer("Nummer"), integer("LaatsteFaktuurNummer")}, "Nummer"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, LaatsteFaktuurNummer) VALUES (1, 20260000)"));
    }
    db::Database bedrijf(&sessie, QStringLiteral("ZarnDatabase"));
    bedrijf.setPath(map);
    bedrijf.open();
    FaktuurNummers nummers(bedrijf, bedrijven, 1);
    constexpr int kTrekkingen = 1000;
    const double trekken = bench::best([&] {
        bedrijf.startTransaction();
        for (int i = 0; i < kTrekkingen; ++i)
            nummers.NieuwFaktuurNummer();
        bedrijf.commit();
    });
    constexpr int kFakturen = 100;
    const double faktuur = bench::best([&] {
        for (int i = 0; i < kFakturen; ++i) {
            bedrijf.startTransaction();
            const int nummer = nummers.NieuwFaktuurNummer();
            bedrijf.execSql(QStringLiteral("INSERT INTO ftrrgr (FaktuurNummer) VALUES (?)"), {nummer});
            bedrijf.commit();
            nummers.VolgBedrijfsKonstanten();
        }
    });
    std::printf("%-58s %9.3f ms (goal: under 1 ms)\n", "one number drawn inside a transaction", trekken / kTrekkingen);
    std::printf("%-58s %9.3f ms\n", "an invoice: transaction, number, row, commit, company list", faktuur / kFakturen);
    return 0;
}
