// Ten years of turnover statistics (300 customers, 10 article groups, one
// posting a week: 1,560,000 rows) and 150,000 invoice register rows. Times
// the statistics report for one year up to its first page, the chart for
// one year to PDF and a year of the register to PDF, beside the raw sqlite3
// grouped query over the same statistics rows. The statistics and the chart
// should take at most three times the raw query.
//
//   bench_stats [weeks]      (default 520)

#include "bestof.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "invoicing/invoicetables.h"
#include "invoicing/statistieken/faktuurregisterontwerp.h"
#include "invoicing/statistieken/omzetgrafiekontwerp.h"
#include "invoicing/statistieken/omzetstatistiekontwerp.h"
#include "orders/ordertables.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Main multiplies this by kGroepen and the weeks for the row count it prints: 300 * 10 * 520 =
// 1,560,000.
constexpr int kKlanten = 300;
constexpr int kGroepen = 10;
constexpr int kRegister = 150000;
// A Monday, so the weekly statistics postings all fall on Mondays. Week index 417 lands on
// 2024-01-01, so a run of 417 weeks or fewer has no postings in the reported year, and 470 weeks
// are needed to fill it.
const QDate Begin(2016, 1, 4);
// rawGroepering and the register run spell this year out as text. Change them together, or the
// timings cover different periods.
constexpr int Jaar = 2024;

void maakGegevens(const QString &root, int weken)
{
    QString map;
    {
        // The block ends this session and database before Raw opens the same folder; only the path
        // is kept.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Bedrijf"));
        core::TableCatalog c;
        catalogue::registerCatalogueTables(c);
        orders::registerOrderTables(c);
        invoicing::registerInvoiceTables(c);
        bench::MaakBedrijf(root, d, c);
        map = d.directory();
    }
    bench::Raw raw(map);
    // One transaction spans all three tables. Without it SQLite would commit each of the 1.7
    // million inserts separately.
    sqlite3_exec(raw.h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *g = raw.prepare("INSERT INTO artgpn (Kode, Omschrijving) VALUES (?, ?)");
    for (int i = 0; i < kGroepen; ++i) {
        const QByteArray kode = "G" + QByteArray::number(i);
        const QByteArray oms = "Groep " + QByteArray::number(i);
        // SQLITE_TRANSIENT makes SQLite copy the text, because kode and oms are gone after this
        // pass while the binding stays.
        sqlite3_bind_text(g, 1, kode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(g, 2, oms.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(g);
        sqlite3_reset(g);
    }
    sqlite3_finalize(g);
    sqlite3_stmt *o = raw.prepare("INSERT INTO omzstat (DebiteurNummer, ArtikelgroepKode, Datum, DebiteurNaam, Aantal, "
                                  "Bedrag) VALUES (?, ?, ?, ?, ?, ?)");
    for (int k = 1; k <= kKlanten; ++k) {
        const QByteArray naam = "Klant " + QByteArray::number(k);
        for (int i = 0; i < kGroepen; ++i) {
            const QByteArray kode = "G" + QByteArray::number(i);
            for (int w = 0; w < weken; ++w) {
                // ISO text sorts in date order, which the comparisons on Datum in rawGroepering
                // rely on.
                const QByteArray datum = Begin.addDays(7 * w).toString(Qt::ISODate).toLatin1();
                sqlite3_bind_double(o, 1, k);
                sqlite3_bind_text(o, 2, kode.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(o, 3, datum.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(o, 4, naam.constData(), -1, SQLITE_TRANSIENT);
                // Quantities run from 1 to 7 and amounts from 1.25 to 13.75, derived from the
                // indexes so that repeated runs get the same data. Customer 1, group 0, week 0
                // gets 1 + 1 % 7 = 2 pieces for 1.25 * 2 = 2.50.
                sqlite3_bind_double(o, 5, 1 + (k + w) % 7);
                sqlite3_bind_double(o, 6, 1.25 * (1 + (k + i + w) % 11));
                sqlite3_step(o);
                sqlite3_reset(o);
            }
        }
    }
    sqlite3_finalize(o);
    sqlite3_stmt *r = raw.prepare("INSERT INTO ftrrgr (FaktuurNummer, DebiteurNummer, DebiteurNaam, BedragNetto, "
                                  "BedragKorting, BedragBTWHoog, BedragBTWLaag, BedragBruto, FaktuurDatum) "
                                  "VALUES (?, ?, 'Klant', 100, 0, 0, 9, 109, ?)");
    for (int n = 1; n <= kRegister; ++n) {
        // Spreads the rows evenly over 3650 days, about 41 a day: row 41 gives 149650 / 150000 =
        // 0, row 42 gives 1, and the last row falls on 2026-01-01. The qint64 keeps the product
        // from overflowing should kRegister grow past about 588,000.
        const QByteArray datum = Begin.addDays(qint64(n) * 3650 / kRegister).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(r, 1, n);
        // Customers 1 to 300 in turn: row 299 gets 300, row 300 starts again at 1.
        sqlite3_bind_int(r, 2, 1 + n % kKlanten);
        sqlite3_bind_text(r, 3, datum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(r);
        sqlite3_reset(r);
    }
    sqlite3_finalize(r);
    // Other connections see only committed rows, and main opens this folder through the data
    // module next.
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The raw grouped query of the comparison, every group stepped.
int rawGroepering(const QString &map)
{
    bench::Raw raw(map);
    // There is no WHERE, so groups without postings in either period still count, with zero sums:
    // 300 * 10 = 3000 groups. Each numbered parameter appears twice but is bound once.
    sqlite3_stmt *q = raw.prepare(
        "SELECT DebiteurNummer, ArtikelgroepKode,"
        " SUM(CASE WHEN Datum >= ?1 AND Datum <= ?2 THEN Aantal ELSE 0 END),"
        " SUM(CASE WHEN Datum >= ?1 AND Datum <= ?2 THEN Bedrag ELSE 0 END),"
        " SUM(CASE WHEN Datum >= ?3 AND Datum <= ?4 THEN Aantal ELSE 0 END),"
        " SUM(CASE WHEN Datum >= ?3 AND Datum <= ?4 THEN Bedrag ELSE 0 END)"
        " FROM omzstat GROUP BY DebiteurNummer, ArtikelgroepKode");
    sqlite3_bind_text(q, 1, "2024-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 2, "2024-12-31", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 3, "2023-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 4, "2023-12-31", -1, SQLITE_STATIC);
    return bench::StapGroepen(q, 3);
}

// Takes the first page and stops the run.
struct EerstePagina : report::PageSink {
    int paginas = 0;
    bool addPage(const report::Page &, QString *error) override
    {
        // Counted before the refusal, so the page that stops the run is included.
        ++paginas;
        if (error)
            *error = QStringLiteral("genoeg");
        return false;
    }
    bool finish(QString *) override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication constructor, which loads the platform plugin; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which leaves omzstat empty.
    const int weken = argc > 1 ? std::atoi(argv[1]) : 520;
    QTemporaryDir tmp;
    maakGegevens(tmp.path(), weken);
    // Needs the filled folder, and must come before HoofdDataModule is dereferenced below.
    bench::StartHoofdDataModule(tmp.path());
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    const QString map = zarn.directory();

    int groepen = 0, punten = 0, eerste = 0, registerPaginas = 0;
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("uit.pdf"));
    // The times come back in list order, t[0] report, t[1] chart, t[2] raw query; the ratios below
    // depend on that.
    const std::vector<double> t = bench::bestInTurns(
        {
            [&] {
                // Built inside the lambda, so each run starts with a new form and its construction
                // is timed too.
                TOntwerpOmzetStatistiekForm f(zarn);
                f.OmzetQuickRep.showProgress = false;
                f.KlantVan = QStringLiteral("1");
                f.KlantTotEnMet = QStringLiteral("99999999");
                // The year and the year before it, the same two periods that rawGroepering binds.
                f.Selectie = {QDate(Jaar, 1, 1), QDate(Jaar, 12, 31), QDate(Jaar - 1, 1, 1), QDate(Jaar - 1, 12, 31),
                              Jaar};
                f.BerekenOmzetSummary();
                EerstePagina sink;
                f.OmzetQuickRep.output(sink);
                eerste = sink.paginas;
            },
            [&] {
                TOmzetPerArtikelGroepGrafiekQuickReport g(zarn);
                g.QuickRep.showProgress = false;
                g.Selectie.periodeVan = QDate(Jaar, 1, 1);
                g.Selectie.periodeTotEnMet = QDate(Jaar, 12, 31);
                g.QuickRep.exportPdf(pdf);
                punten = int(g.Punten().size());
            },
            [&] { groepen = rawGroepering(map); },
        },
        3);
    // Timed apart from the others: it has no raw counterpart, so only its time is printed.
    double reg = bench::best(
        [&] {
            TFaktuurregisterQuickRep r(zarn, QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"),
                                       QDate(Jaar, 1, 1), QDate(Jaar, 12, 31));
            r.QuickRep.showProgress = false;
            r.QuickRep.exportPdf(pdf);
            registerPaginas = r.QuickRep.pageCount();
        },
        3);
    const int rijen = kKlanten * kGroepen * weken;
    std::printf("turnover statistics %d rows, register %d rows\n", rijen, kRegister);
    std::printf("  raw grouped query        %8.1f ms (%d groups)\n", t[2], groepen);
    // The limit is only printed; a higher ratio does not change the exit code.
    std::printf("  statistics, first page   %8.1f ms (%d page), ratio %.2f (want <= 3)\n", t[0], eerste, t[0] / t[2]);
    std::printf("  chart of a year to PDF   %8.1f ms (%d points), ratio %.2f (want <= 3)\n", t[1], punten, t[1] / t[2]);
    std::printf("  register of a year, PDF  %8.1f ms (%d pages)\n", reg, registerPaginas);
    return 0;
}
