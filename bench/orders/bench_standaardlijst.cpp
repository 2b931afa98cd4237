// The standard-order list over 2,000 customers with 50 standard orders each
// (every fifth with an exception of two weeks, every seventh with only its
// last week): the list to PDF; the list into a sink that drops its pages
// (the report's own work, without the PDF); a plain loop that paints the
// same texts with QPainter into a PDF; and the same rows read raw through
// the sqlite3 C API (standard orders in key order, the customer and the
// article by key), the floor of what the list reads. Best of a few runs;
// ratios against the plain loop and the raw read.
//
//   bench_standaardlijst [customers]      (default 2,000)
//   BENCH_ONLY=lijst runs the list into the sink only (for a profiler).

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/tabellen/kerntabellen.h"
#include "orders/ordertables.h"
#include "orders/standaard/standaardbestellingenlijst.h"
#include "platform/db/db.h"
#include "platform/report/output.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::best;
using bench::vul;

constexpr int kPerKlant = 50;
constexpr int kArtikelen = 1000;
// Each name is glued behind "StandaardAantal" to reach a column, so the spelling must match the
// field names, and the order must match the day columns that leesRauw reads as 3 to 9, Monday
// first.
const QStringList kDagen = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};

// The database opened here lives only inside this function. main opens the same folder again after
// it returns, so the runs use handles of their own.
void maakGegevens(const QString &map, int klanten)
{
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    core::TableCatalog catalogus;
    orders::registerOrderTables(catalogus);
    core::registerCoreTables(catalogus);
    // The company's tables and those of the company list go into the same folder, so that one
    // database finds articles, customers, standard orders and bdrksn.
    core::createMissingTables(d, catalogus, core::TableFolder::Company);
    core::createMissingTables(d, catalogus, core::TableFolder::CompanyList);
    // One transaction spans all four fills, the 100,000 standard orders at the default size among
    // them.
    d.startTransaction();
    vul(d, "bdrksn", 1, [](db::Table &t, int) {
        t.fieldByName("Nummer").setAsInteger(1);
        t.fieldByName("Naam").setAsString("Bakkerij De Korenschoof");
    });
    vul(d, "art", kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsInteger(i);
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Artikel %1").arg(i));
    });
    vul(d, "debavl", klanten, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(i);
        t.fieldByName("DebiteurNaam").setAsString(QStringLiteral("Klant %1").arg(i));
        t.fieldByName("DebiteurStraatnaam").setAsString("Dorpsstraat");
        t.fieldByName("DebiteurHuisnummer").setAsString(QString::number(i % 200 + 1));
        t.fieldByName("DebiteurPostcode").setAsString("3512 AB");
        t.fieldByName("DebiteurWoonplaats").setAsString("Utrecht");
    });
    vul(d, "stdbst", klanten * kPerKlant, [](db::Table &t, int i) {
        // With i counting from 1, n counts from 0, so that the division gives whole blocks: n 0 to
        // 49 is customer 1, n 50 starts customer 2.
        const int n = i - 1;
        t.fieldByName("DebiteurNummer").setAsInteger(n / kPerKlant + 1);
        // The remainder is taken first, then multiplied by 1000 / 50 = 20. A customer gets the
        // codes 1, 21, 41 up to 981, each once, and all of them exist in art.
        t.fieldByName("ArtikelKode").setAsInteger(n % kPerKlant * (kArtikelen / kPerKlant) + 1);
        t.fieldByName("KlantArtikelKode").setAsString(QStringLiteral("K%1").arg(n % 997));
        // Amounts run from 0 to 5.5 in steps of a half. For n = 3 Monday is 3 / 2.0 = 1.5 and
        // Sunday is 9 / 2.0 = 4.5.
        for (int dag = 0; dag < 7; ++dag)
            t.fieldByName("StandaardAantal" + kDagen[dag]).setAsFloat((n + dag) % 12 / 2.0);
        if (n % 5 == 0) {
            t.fieldByName("UZ1WeekVan").setAsFloat(10);
            t.fieldByName("UZ1WeekTotEnMet").setAsFloat(12);
            t.fieldByName("UZ1AantalMaandag").setAsFloat(4);
        }
        // Only the last week is filled, so the first stays unset and readers meet a half-open
        // period. Rows with n a multiple of 35 carry this exception as well as the one above.
        if (n % 7 == 0) {
            t.fieldByName("UZ2WeekTotEnMet").setAsFloat(8);
            t.fieldByName("UZ2AantalZaterdag").setAsFloat(1.5);
        }
    });
    d.commit();
}

// Counts the pages handed to it and keeps none. Both calls answer true, so that the report sees
// every page accepted and runs to its end.
class WegSink : public report::PageSink {
public:
    bool addPage(const report::Page &, QString *) override { ++paginas; return true; }
    bool finish(QString *) override { return true; }
    int paginas = 0;
};

QString tekst(sqlite3_stmt *st, int kolom)
{
    // A NULL column gives a null text pointer, so it becomes an empty string here. Otherwise
    // fromUtf8 copies the bytes, and the result stays valid after the statement steps on or is
    // reset.
    if (sqlite3_column_type(st, kolom) == SQLITE_NULL)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, kolom)));
}

// The rows the list prints, read raw: per row the 55 stored values, the
// customer (when he changes) and the article by key. `regel` gets the texts
// of a printed line; `klant` is called at every new customer.
int leesRauw(const QString &map, const std::function<void(const QStringList &)> &klant,
             const std::function<void(const QStringList &)> &regel)
{
    bench::Raw raw(map);
    // The columns are read by position: 0 the customer, 1 the article, 2 the customer's own code,
    // 3 to 9 the days, and from 10 on five exceptions of nine columns each. Another column order
    // in stdbst would shift them all.
    sqlite3_stmt *rijen = raw.prepare("SELECT * FROM stdbst ORDER BY DebiteurNummer, ArtikelKode");
    sqlite3_stmt *deb = raw.prepare("SELECT DebiteurNaam, DebiteurStraatnaam, DebiteurHuisnummer, DebiteurPostcode, "
                                    "DebiteurWoonplaats FROM debavl WHERE DebiteurNummer = ?");
    sqlite3_stmt *art = raw.prepare("SELECT Omschrijving FROM art WHERE Kode = ?");
    int n = 0;
    // Customer numbers start at 1, so -1 makes the first row open a customer.
    int vorige = -1;
    while (sqlite3_step(rijen) == SQLITE_ROW) {
        ++n;
        const int nummer = sqlite3_column_int(rijen, 0);
        // The rows come sorted by customer, so comparing with the previous number is enough to
        // look each customer up once.
        if (nummer != vorige) {
            vorige = nummer;
            sqlite3_bind_int(deb, 1, nummer);
            QStringList k;
            // Without a customer row the list stays empty, but `klant` is still called below, so
            // the new page still begins.
            if (sqlite3_step(deb) == SQLITE_ROW)
                k << tekst(deb, 0) << tekst(deb, 1) + " " + tekst(deb, 2) << tekst(deb, 3) << tekst(deb, 4);
            // A statement that has returned a row takes no new binding until it is reset. The
            // texts were copied by tekst, so they outlive it.
            sqlite3_reset(deb);
            if (klant)
                klant(k);
        }
        sqlite3_bind_int(art, 1, sqlite3_column_int(rijen, 1));
        QString oms;
        if (sqlite3_step(art) == SQLITE_ROW)
            oms = tekst(art, 0);
        sqlite3_reset(art);
        QStringList r{tekst(rijen, 1), oms, tekst(rijen, 2)};
        for (int dag = 0; dag < 7; ++dag)
            r << tekst(rijen, 3 + dag);
        if (regel)
            regel(r);
        // The blocks start at columns 10, 19, 28, 37 and 46: first week, last week, then seven
        // days. The last block ends at column 54, the 55th value.
        for (int u = 0; u < 5; ++u) {
            const int b = 10 + u * 9;
            // A block is skipped only when both weeks are NULL. One filled week is enough for a
            // line: an exception with just its last week 8 prints "Week  t/m 8".
            if (sqlite3_column_type(rijen, b) == SQLITE_NULL && sqlite3_column_type(rijen, b + 1) == SQLITE_NULL)
                continue;
            QStringList w{"Week " + tekst(rijen, b) + " t/m " + tekst(rijen, b + 1)};
            for (int dag = 0; dag < 7; ++dag)
                w << tekst(rijen, b + 2 + dag);
            if (regel)
                regel(w);
        }
    }
    sqlite3_finalize(rijen);
    sqlite3_finalize(deb);
    sqlite3_finalize(art);
    // Counts the standard orders, not the printed lines: exception lines add nothing. main checks
    // this number.
    return n;
}

// The plain loop: the same texts at about the same places, a page per
// customer and more when it is full, straight into a PDF.
int schilderPdf(const QString &map, const QString &pad)
{
    QPdfWriter pdf(pad);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    QPainter p(&pdf);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    // Dots per millimetre at the 300 dpi set above, about 11.8, so that all places below can be
    // given in millimetres.
    const double mm = 300 / 25.4;
    int paginas = 0;
    double y = 0;
    bool eerste = true;
    auto kop = [&] {
        // The writer already stands on its first page when painting begins. A newPage there would
        // leave a blank sheet in front.
        if (!eerste)
            pdf.newPage();
        eerste = false;
        ++paginas;
        p.drawText(QRectF(10 * mm, 25 * mm, 120 * mm, 5 * mm), QStringLiteral("Bakkerij De Korenschoof"));
        p.drawText(QRectF(10 * mm, 31 * mm, 190 * mm, 9 * mm), Qt::AlignHCenter, QStringLiteral("Standaard bestellingen"));
        p.drawLine(QPointF(10 * mm, 41 * mm), QPointF(200 * mm, 41 * mm));
        p.drawText(QRectF(10 * mm, 272 * mm, 190 * mm, 5 * mm), Qt::AlignHCenter, QStringLiteral("Pagina  %1").arg(paginas));
        y = 43;
    };
    auto regel = [&](const QStringList &r) {
        // Lines start at 43 mm and take 4.5 mm, so a page holds 50 and the last is at 263.5, clear
        // of the page number at 272. Customer 1 needs 4 address lines, a heading, 50 orders and 18
        // exceptions, 73 in all, hence two pages.
        if (y > 265)
            kop();
        const double x[] = {10, 26, 90};
        for (int i = 0; i < r.size(); ++i) {
            // The first three texts have fixed places, the days follow every 11.4 mm. Sunday,
            // index 9, starts at 188.4 and ends at 199.4, just inside the ruled line that ends at
            // 200.
            const double links = i < 3 ? x[i] : 120 + (i - 3) * 11.4;
            p.drawText(QRectF(links * mm, y * mm, (i < 3 ? 60 : 11) * mm, 5 * mm), i < 3 ? 0 : int(Qt::AlignHCenter), r[i]);
        }
        y += 4.5;
    };
    // The drawing is driven by the raw read, so the time of this loop includes opening the file
    // and reading all rows.
    leesRauw(
        map,
        [&](const QStringList &k) {
            kop();
            for (const QString &t : k)
                regel({t});
            // The two empty texts keep the day names at index 3 and up, above the amounts.
            regel({"Artikel", "", "", "Ma", "Di", "Wo", "Do", "Vr", "Za", "Zo"});
        },
        regel);
    p.end();
    return paginas;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the QApplication is made, so this must come before it. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int klanten = args.size() > 1 ? args[1].toInt() : 2000;
    QTemporaryDir tmp;
    const QString map = tmp.filePath(QStringLiteral("bedrijf"));
    maakGegevens(map, klanten);
    std::printf("standard-order list: %d customers x %d standard orders\n", klanten, kPerKlant);

    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    d.setPath(map);
    d.open();
    db::Table bedrijven(&d, QStringLiteral("bdrksn"));
    // Must be the Nummer of the row that maakGegevens put in bdrksn.
    HuidigBedrijfsNummer = 1;
    const QString pdf = tmp.filePath(QStringLiteral("lijst.pdf"));

    // Leaves before the raw read and the PDF runs, so that a profile holds the list's own work
    // besides the filling.
    if (qgetenv("BENCH_ONLY") == "lijst") {
        TOntwerpStandaardbestellingenForm lijst(d, {}, &bedrijven);
        lijst.QuickRep.showProgress = false;
        WegSink sink;
        lijst.QuickRep.output(sink);
        std::printf("%d pages\n", sink.paginas);
        return 0;
    }
    int rijen = 0;
    // With empty callbacks the texts are still built but go nowhere, which leaves reading and
    // conversion as the floor.
    const double rauw = best([&] { rijen = leesRauw(map, {}, {}); });
    int paginasWeg = 0;
    const double weg = best(
        [&] {
            // The form is built anew in every run, so its construction counts in the time.
            TOntwerpStandaardbestellingenForm lijst(d, {}, &bedrijven);
            lijst.QuickRep.showProgress = false;
            WegSink sink;
            lijst.QuickRep.output(sink);
            paginasWeg = sink.paginas;
        },
        3);
    int paginasPdf = 0;
    const double naarPdf = best(
        [&] {
            TOntwerpStandaardbestellingenForm lijst(d, {}, &bedrijven);
            lijst.QuickRep.showProgress = false;
            QString fout;
            if (!lijst.QuickRep.exportPdf(pdf, &fout))
                std::fprintf(stderr, "%s\n", qPrintable(fout));
            paginasPdf = lijst.QuickRep.pageCount();
        },
        3);
    int paginasLus = 0;
    const double lus = best([&] { paginasLus = schilderPdf(map, tmp.filePath(QStringLiteral("lus.pdf"))); }, 3);

    std::printf("%-44s %10s %8s %10s\n", "run", "ms", "pages", "ratio");
    std::printf("%-44s %10.1f %8d %10s\n", "raw sqlite3 read of the same rows", rauw, 0, "1.00 (raw)");
    std::printf("%-44s %10.1f %8d %7.1f raw\n", "the list into a sink that drops the pages", weg, paginasWeg, weg / rauw);
    std::printf("%-44s %10.1f %8d %7.1f raw\n", "plain QPainter loop to PDF", lus, paginasLus, lus / rauw);
    // This ratio divides by the QPainter loop, since both write a PDF. The two lines above divide
    // by the raw read.
    std::printf("%-44s %10.1f %8d %7.2f loop\n", "the list to PDF", naarPdf, paginasPdf, naarPdf / lus);
    std::printf("rows %d; pages per second to PDF: list %.0f, loop %.0f\n", rijen, paginasPdf / (naarPdf / 1000),
                paginasLus / (lus / 1000));
    // Fails when the raw read did not see every standard order, 2,000 x 50 = 100,000 by default,
    // or when the PDF got no pages.
    return rijen == klanten * kPerKlant && paginasPdf > 0 ? 0 : 1;
}
