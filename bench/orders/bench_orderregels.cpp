// Typing the lines of an order and reading its rows, as the order window
// does it. An order of 200 lines, 20 of them sortings of five components, is
// typed key by key through orders::RegelBewerking on the window's cached,
// master-detail line table (each keystroke of a code writes or replaces the
// line, the twelve rows are read again and the total; a quantity is written
// and a sorting split when it is left) and then saved as the window saves
// (lines tidied, every sorting split anew, one transaction), also timed
// alone; raw SQL does the same reads and writes with plain statements. Then the
// twelve rows and the total of one 200-line order are read with 10,000 and
// with 1,000,000 lines of other orders in ordrg: the time must not grow.
// The save alone is also set against the fair raw save: the rows it stored
// (header, lines, components, every column) inserted in one transaction.
// Typing one line is timed into an order of 25 and of 400 lines: the engine
// against itself, which should not grow with the order.
// Best of five; ratios engine / raw.
//   bench_orderregels [folder]   (default: a temporary folder)
//   BENCH_REGELS=n               the order's lines (default 200)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"

#include "orders/invoer/orderopslag.h"
#include "orders/ordertables.h"
#include "orders/invoer/regelbewerking.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// BENCH_REGELS=n: an order of n lines (up to 400) instead of 200.
const int kRegels = std::clamp(qEnvironmentVariableIsSet("BENCH_REGELS") ? qEnvironmentVariableIntValue("BENCH_REGELS") : 200, 20, 400);
constexpr int kSorteringen = 40;      // every tenth line, of up to 400
constexpr int kArtikelen = 1000;
constexpr int kEigenOrder = 900000000; // far above the other orders
constexpr int kRijen = 12;

int ArtikelVan(int regel) { return regel % 10 == 0 ? 5000 + regel / 10 : 100 + regel; }

// Catalogue, order tables, articles 1..1000, sortings 5001..5020 of five
// components each, and `anderen` lines of other orders (10 per order).
void vul(const QString &map, int anderen)
{
    {
        bench::CatalogusMap c(map);
        core::TableCatalog catalogus;
        orders::registerOrderTables(catalogus);
        core::createMissingTables(c.database, catalogus, core::TableFolder::Company);
    }
    bench::Raw raw(map);
    sqlite3_exec(raw.h, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *a = raw.prepare("INSERT INTO art (Kode, Omschrijving, Eenheid, Verkoopprijs, BTW, Type) VALUES (?,?, 'st', ?, 'L', ?)");
    auto artikel = [&](int kode, const char *type) {
        const QByteArray naam = "Artikel " + QByteArray::number(kode);
        sqlite3_bind_int(a, 1, kode);
        sqlite3_bind_text(a, 2, naam.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(a, 3, 1 + kode % 7);
        sqlite3_bind_text(a, 4, type, -1, SQLITE_STATIC);
        sqlite3_step(a);
        sqlite3_reset(a);
    };
    for (int k = 1; k <= kArtikelen; ++k)
        artikel(k, "N");
    sqlite3_stmt *s = raw.prepare("INSERT INTO str (Kode, Totaal) VALUES (?, 15)");
    sqlite3_stmt *i = raw.prepare("INSERT INTO strign (SorteringKode, VolgNr, ArtikelKode, Verhouding) VALUES (?,?,?,?)");
    for (int n = 1; n <= kSorteringen; ++n) {
        artikel(5000 + n, "S");
        const QByteArray kode = QByteArray::number(5000 + n);
        sqlite3_bind_text(s, 1, kode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
        for (int v = 1; v <= 5; ++v) {
            const QByteArray deel = QByteArray::number(10 * n + v);
            sqlite3_bind_text(i, 1, kode.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(i, 2, v);
            sqlite3_bind_text(i, 3, deel.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(i, 4, v);
            sqlite3_step(i);
            sqlite3_reset(i);
        }
    }
    sqlite3_stmt *r = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Status, DebiteurNummer, "
                                  "Aantal, Type, Prijs, BRCKode) VALUES (?,?,?,2,1,3,'N',1.5,'B')");
    for (int n = 0; n < anderen; ++n) {
        sqlite3_bind_int(r, 1, 1 + n / 10);
        sqlite3_bind_int(r, 2, 1 + n % 10);
        sqlite3_bind_int(r, 3, 1 + n % kArtikelen);
        sqlite3_step(r);
        sqlite3_reset(r);
    }
    for (sqlite3_stmt *st : {a, s, i, r})
        sqlite3_finalize(st);
    sqlite3_exec(raw.h, "INSERT INTO debavl (DebiteurNummer, DebiteurNaam) VALUES (1, 'Jansen'); COMMIT; ANALYZE; "
                        "PRAGMA journal_mode=WAL",
                 nullptr, nullptr, nullptr);
}

// The window's tables: the header cached, the lines its cached detail,
// filtered on the visible lines.
struct Venster {
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&sessie, QStringLiteral("Bedrijf")};
    db::Table hoofd{&database, QStringLiteral("ordhg.DB")};
    db::DataSource hoofdDS{&hoofd};
    db::Table regels{&database, QStringLiteral("ordrg.DB")};
    std::unique_ptr<orders::RegelBewerking> bewerking;
    orders::OrderKop kop;

    explicit Venster(const QString &map)
    {
        database.setPath(map);
        database.open();
        hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
        hoofd.setCachedUpdates(true);
        regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
        regels.setCachedUpdates(true);
        regels.setMasterSource(&hoofdDS);
        regels.setMasterFields(QStringLiteral("OrderNummer"));
        regels.setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
        regels.setFiltered(true);
        hoofd.open();
        regels.open();
        bewerking = std::make_unique<orders::RegelBewerking>(database, regels);
        kop.orderNummer = kEigenOrder;
        kop.afleverDatum = QDate(2026, 12, 15);
        kop.debiteurNummer = 1;
        kop.status = 2;
    }
    void nieuweOrder()
    {
        hoofd.append();
        hoofd.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(kEigenOrder);
        hoofd.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(1);
        hoofd.post();
    }
    // What the window reads after a change: the twelve rows and the total.
    double rijenEnTotaal(int eerste)
    {
        double som = 0;
        for (int n = 0; n < kRijen; ++n)
            if (bewerking->ZoekRegel(eerste + n))
                som += regels.fieldByName(QStringLiteral("Prijs")).asFloat()
                       + regels.fieldByName(QStringLiteral("ArtikelOmschrijving")).asString().size();
        return som + bewerking->Totaal();
    }
    void typ(int regels = kRegels)
    {
        nieuweOrder();
        for (int k = 1; k <= regels; ++k)
            typRegel(k);
    }
    // Line k typed as a user does it: the code key by key, then the quantity,
    // a sorting split when it is left; the rows and the total after each.
    void typRegel(int k)
    {
        const int eerste = std::max(1, k - (kRijen - 1));
        const QString kode = QString::number(ArtikelVan(k));
        // Each prefix of the code, as the keys come.
        for (int n = 1; n <= kode.size(); ++n) {
            bewerking->VerwijderSorteringRegels(k);
            bewerking->SchrijfArtikelRegel(kop, k, kode.left(n).toInt());
            rijenEnTotaal(eerste);
        }
        bewerking->ZoekRegel(k);
        regels.edit();
        regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(15);
        regels.post();
        rijenEnTotaal(eerste);
        if (k % 10 == 0) {
            bewerking->VerwijderSorteringRegels(k);
            bewerking->SorteringUitsplitsen(kop, k, ArtikelVan(k), 15, QStringLiteral("B"));
            rijenEnTotaal(eerste);
        }
    }
    // The window's save: the lines tidied (every sorting split anew) and
    // header and lines stored in one transaction.
    void sla()
    {
        orders::RuimRegelsOp(regels, [this](int k, int, int sortering, qint64 n, const QString &brc) {
            bewerking->SorteringUitsplitsen(kop, k, sortering, n, brc);
        });
        orders::SlaOrderOp(database, hoofd, regels);
    }
    void wisOrder()
    {
        db::Query q(&database, QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = %1").arg(kEigenOrder));
        q.execSql();
        db::Query h(&database, QStringLiteral("DELETE FROM ordhg WHERE OrderNummer = %1").arg(kEigenOrder));
        h.execSql();
        hoofd.refresh();
    }
};

// The same reads and writes in plain SQL, straight into the tables.
struct RawVenster {
    bench::Raw raw;
    sqlite3_stmt *art, *regel, *wisB, *wisRegel, *schrijf, *aantal, *rij, *som, *delen, *prijs;
    explicit RawVenster(const QString &map) : raw(map)
    {
        art = raw.prepare("SELECT Type, Omschrijving, Artikelgroepkode, Eenheid, RekeningNrVoorraad, RekeningNrOmzet, "
                          "RekeningNrKostprijs, BTW, Kostprijs, Verkoopprijs FROM art WHERE Kode = ?");
        regel = raw.prepare("SELECT rowid FROM ordrg WHERE OrderNummer = ? AND RegelNummer = ? AND Type <> 'B'");
        wisB = raw.prepare("DELETE FROM ordrg WHERE OrderNummer = ? AND RegelNummer = ? AND Type = 'B'");
        wisRegel = raw.prepare("DELETE FROM ordrg WHERE OrderNummer = ? AND RegelNummer = ?");
        schrijf = raw.prepare("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, ArtikelOmschrijving, "
                              "ArtikelEenheid, BTW, Prijs, Aantal, BRCKode, Status, DebiteurNummer) "
                              "VALUES (?,?,?,?,?,?,?,?,?,'B',2,1)");
        aantal = raw.prepare("UPDATE ordrg SET Aantal = ? WHERE OrderNummer = ? AND RegelNummer = ? AND Type <> 'B'");
        rij = raw.prepare("SELECT RegelNummer, ArtikelKode, Type, Prijs, ArtikelOmschrijving, Aantal FROM ordrg "
                          "WHERE OrderNummer = ? AND RegelNummer = ? AND Type IN ('N','S','T')");
        som = raw.prepare("SELECT SUM(CASE WHEN Type = 'N' THEN Aantal * Prijs WHEN Type = 'S' THEN Prijs ELSE 0 END) "
                          "FROM ordrg WHERE OrderNummer = ? AND Type IN ('N','S','T')");
        delen = raw.prepare("SELECT ArtikelKode, Verhouding FROM strign WHERE SorteringKode = ? ORDER BY VolgNr");
        prijs = raw.prepare("UPDATE ordrg SET Prijs = ? WHERE OrderNummer = ? AND RegelNummer = ? AND Type = 'S'");
    }
    ~RawVenster()
    {
        for (sqlite3_stmt *st : {art, regel, wisB, wisRegel, schrijf, aantal, rij, som, delen, prijs})
            sqlite3_finalize(st);
    }
    static void stap(sqlite3_stmt *st)
    {
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    }
    void bind2(sqlite3_stmt *st, int k)
    {
        sqlite3_bind_int(st, 1, kEigenOrder);
        sqlite3_bind_int(st, 2, k);
    }
    void voegToe(int k, int kode, const char *type, double p, double n)
    {
        sqlite3_bind_int(art, 1, kode);
        if (sqlite3_step(art) != SQLITE_ROW) {
            sqlite3_reset(art);
            return;
        }
        sqlite3_bind_int(schrijf, 1, kEigenOrder);
        sqlite3_bind_int(schrijf, 2, k);
        sqlite3_bind_int(schrijf, 3, kode);
        sqlite3_bind_text(schrijf, 4, type ? type : reinterpret_cast<const char *>(sqlite3_column_text(art, 0)), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_value(schrijf, 5, sqlite3_column_value(art, 1));
        sqlite3_bind_value(schrijf, 6, sqlite3_column_value(art, 3));
        sqlite3_bind_value(schrijf, 7, sqlite3_column_value(art, 7));
        sqlite3_bind_double(schrijf, 8, p < 0 ? sqlite3_column_double(art, 9) : p);
        sqlite3_bind_double(schrijf, 9, n);
        stap(schrijf);
        sqlite3_reset(art);
    }
    void rijenEnTotaal(int eerste)
    {
        for (int n = 0; n < kRijen; ++n) {
            bind2(rij, eerste + n);
            stap(rij);
        }
        sqlite3_bind_int(som, 1, kEigenOrder);
        stap(som);
    }
    void typ()
    {
        sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int k = 1; k <= kRegels; ++k) {
            const int eerste = std::max(1, k - (kRijen - 1));
            const QString kode = QString::number(ArtikelVan(k));
            for (int n = 1; n <= kode.size(); ++n) {
                bind2(wisB, k);
                stap(wisB);
                bind2(wisRegel, k);
                stap(wisRegel);
                voegToe(k, kode.left(n).toInt(), nullptr, -1, 0);
                rijenEnTotaal(eerste);
            }
            sqlite3_bind_double(aantal, 1, 15);
            sqlite3_bind_int(aantal, 2, kEigenOrder);
            sqlite3_bind_int(aantal, 3, k);
            stap(aantal);
            rijenEnTotaal(eerste);
            if (k % 10 == 0) {
                splits(k);
                rijenEnTotaal(eerste);
            }
        }
    }
    void splits(int k)
    {
        bind2(wisB, k);
        stap(wisB);
        const QByteArray s = QByteArray::number(ArtikelVan(k));
        sqlite3_bind_text(delen, 1, s.constData(), -1, SQLITE_TRANSIENT);
        double waarde = 0;
        while (sqlite3_step(delen) == SQLITE_ROW) {
            const int deel = sqlite3_column_int(delen, 0);
            voegToe(k, deel, "B", -1, sqlite3_column_double(delen, 1));
            waarde += sqlite3_column_double(delen, 1);
        }
        sqlite3_reset(delen);
        sqlite3_bind_double(prijs, 1, waarde);
        sqlite3_bind_int(prijs, 2, kEigenOrder);
        sqlite3_bind_int(prijs, 3, k);
        stap(prijs);
    }
    // The save: the lines are numbered already, every sorting split again.
    void sla()
    {
        for (int k = 10; k <= kRegels; k += 10)
            splits(k);
        sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    }
    void wisOrder()
    {
        const QByteArray sql = "DELETE FROM ordrg WHERE OrderNummer = " + QByteArray::number(kEigenOrder);
        sqlite3_exec(raw.h, sql.constData(), nullptr, nullptr, nullptr);
    }
};

// The fastest of five saves of a freshly typed order, the typing not timed.
template <class V>
double alleenOpslaan(V &v)
{
    double b = 1e300;
    for (int i = 0; i < 5; ++i) {
        v.typ();
        QElapsedTimer t;
        t.start();
        v.sla();
        b = std::min(b, t.nsecsElapsed() / 1e6);
        v.wisOrder();
    }
    return b;
}

// The fair raw save: the rows the engine's save stored (the header, the
// lines and their components, every column) inserted in one transaction
// with prepared statements.
struct EerlijkOpslaan {
    using Rijen = std::vector<std::vector<sqlite3_value *>>;
    const bench::Raw &raw;
    Rijen hoofd, regels;
    sqlite3_stmt *inHoofd = nullptr, *inRegels = nullptr;

    EerlijkOpslaan(const bench::Raw &r) : raw(r)
    {
        const QByteArray nr = QByteArray::number(kEigenOrder);
        hoofd = lees("SELECT * FROM ordhg WHERE OrderNummer = " + nr, &inHoofd, "ordhg");
        regels = lees("SELECT * FROM ordrg WHERE OrderNummer = " + nr + " ORDER BY rowid", &inRegels, "ordrg");
    }
    ~EerlijkOpslaan()
    {
        for (Rijen *rijen : {&hoofd, &regels})
            for (auto &rij : *rijen)
                for (sqlite3_value *v : rij)
                    sqlite3_value_free(v);
        sqlite3_finalize(inHoofd);
        sqlite3_finalize(inRegels);
    }
    Rijen lees(const QByteArray &sql, sqlite3_stmt **insert, const char *tabel)
    {
        Rijen out;
        sqlite3_stmt *st = raw.prepare(sql);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<sqlite3_value *> rij;
            for (int i = 0; i < n; ++i)
                rij.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
            out.push_back(std::move(rij));
        }
        sqlite3_finalize(st);
        QByteArray marks;
        for (int i = 0; i < n; ++i)
            marks += i ? ",?" : "?";
        *insert = raw.prepare("INSERT INTO " + QByteArray(tabel) + " VALUES (" + marks + ")");
        return out;
    }
    static void voegIn(sqlite3_stmt *st, const Rijen &rijen)
    {
        for (const auto &rij : rijen) {
            for (size_t i = 0; i < rij.size(); ++i)
                sqlite3_bind_value(st, int(i) + 1, rij[i]);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    void sla()
    {
        sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        voegIn(inHoofd, hoofd);
        voegIn(inRegels, regels);
        sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    }
    int aantal() const { return int(hoofd.size() + regels.size()); }
};

double eerlijkOpslaan(Venster &v, RawVenster &r)
{
    v.typ();
    v.sla();
    EerlijkOpslaan e(r.raw);
    v.wisOrder();
    double b = 1e300;
    const QByteArray nr = QByteArray::number(kEigenOrder);
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        e.sla();
        b = std::min(b, t.nsecsElapsed() / 1e6);
        sqlite3_exec(r.raw.h, ("DELETE FROM ordrg WHERE OrderNummer = " + nr + "; DELETE FROM ordhg WHERE OrderNummer = " + nr).constData(),
                     nullptr, nullptr, nullptr);
    }
    v.hoofd.refresh();
    return b;
}

// Typing line n + 1 into an order of n lines (taken out again, untimed);
// the fastest of ten.
double typEenRegel(Venster &v, int n)
{
    v.typ(n);
    double b = 1e300;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        v.typRegel(n + 1);
        b = std::min(b, t.nsecsElapsed() / 1e6);
        v.bewerking->VerwijderRegel(n + 1);
    }
    v.sla();
    v.wisOrder();
    return b;
}

void regel(const char *wat, double motor, double raw)
{
    std::printf("%-62s %9.2f ms %9.2f ms %6.2f\n", wat, motor, raw, motor / raw);
}

// The rows and the total of the typed order, read `keer` times.
double leesRijen(Venster &v, int keer)
{
    v.hoofd.findKey({kEigenOrder});
    double s = 0;
    for (int i = 0; i < keer; ++i)
        s += v.rijenEnTotaal(1 + (i * 11) % (kRegels - 10));
    return s;
}
double rawLeesRijen(RawVenster &r, int keer)
{
    for (int i = 0; i < keer; ++i)
        r.rijenEnTotaal(1 + (i * 11) % (kRegels - 10));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString basis = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString klein = basis + QStringLiteral("/klein");
    const QString groot = basis + QStringLiteral("/groot");
    // BENCH_ORDERREGELS=n: n other lines in the large folder instead.
    const int veel = qEnvironmentVariableIsSet("BENCH_ORDERREGELS") ? qEnvironmentVariableIntValue("BENCH_ORDERREGELS")
                                                                     : 1000000;
    if (!QFileInfo::exists(klein + QStringLiteral("/") + db::Database::databaseFileName()))
        vul(klein, 10000);
    if (!QFileInfo::exists(groot + QStringLiteral("/") + db::Database::databaseFileName()))
        vul(groot, veel);

    std::printf("%-62s %12s %12s %6s\n", "", "engine", "raw", "ratio");
    for (const QString &map : {klein, groot}) {
        const bool isGroot = map == groot;
        Venster v(map);
        RawVenster r(map);
        const double motor = bench::best([&] {
            v.typ();
            v.sla();
            v.wisOrder();
        });
        const double rauw = bench::best([&] {
            r.typ();
            r.sla();
            r.wisOrder();
        });
        const QByteArray andere = isGroot ? QByteArray("1,000,000") : QByteArray("10,000");
        regel(QByteArray("type " + QByteArray::number(kRegels) + " lines (" + QByteArray::number(kRegels / 10) +
                         " sortings) and save, " + andere + " other lines").constData(),
              motor, rauw);
        const double opslaan = alleenOpslaan(v);
        regel(QByteArray("the save alone (split again, stored), " + andere + " other lines").constData(), opslaan,
              alleenOpslaan(r));
        regel(QByteArray("the save alone vs its rows inserted in one transaction, " + andere + " other lines").constData(),
              opslaan, eerlijkOpslaan(v, r));
        if (!isGroot) {
            const double klein25 = typEenRegel(v, 25), groot400 = typEenRegel(v, 400);
            std::printf("%-62s %9.3f ms %9.3f ms %6.2f\n", "typing one line into an order of 25 / of 400 lines", klein25,
                        groot400, groot400 / klein25);
        }
        v.typ();  // stored: both sides read this one
        v.sla();
        const double lees = bench::best([&] { leesRijen(v, 100); });
        const double rawLees = bench::best([&] { rawLeesRijen(r, 100); });
        regel(isGroot ? "100 times the 12 rows and the total, 1,000,000 other lines"
                      : "100 times the 12 rows and the total, 10,000 other lines",
              lees, rawLees);
        v.wisOrder();
    }
    return 0;
}
